// The chronicle: the same seed gives the same events; the events replayed from the sector's
// file give the colonies, contacts and empires of every turn; a chosen present is what the
// sector gets; a sector without the file, or with a damaged one, is read safely.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "common/math.h"
#include "display/chronicle_text.h"
#include "generated_sector.h"
#include "polisium/history/command_line.h"
#include "sector/chronicle.h"
#include "sector/commit.h"
#include "sector/sector_lock.h"
#include "tharnex/colony_rules.h"
#include "tharnex/history.h"
#include "tharnex/tharnex.h"

using namespace tharnex;

namespace {

std::string ColBytes(const std::vector<ColonyRecord>& colonies) {
    std::string out(colonies.size() * ColonyRecord::kSize, '\0');
    for (size_t i = 0; i < colonies.size(); ++i) {
        Encode(colonies[i], reinterpret_cast<uint8_t*>(out.data() + i * ColonyRecord::kSize));
    }
    return out;
}

template <typename R>
std::string RecordBytes(const std::vector<R>& records) {
    std::string out(records.size() * R::kSize, '\0');
    for (size_t i = 0; i < records.size(); ++i) Encode(records[i], reinterpret_cast<uint8_t*>(out.data() + i * R::kSize));
    return out;
}

HistoryOptions Warlike() {
    HistoryOptions o;
    o.seed = 5;
    o.aggression = 3;  // wars and captures to replay
    return o;
}

}  // namespace

TEST(Chronicle, SameSeedSameEventsAndTheFileRoundTrips) {
    TempDir a, b;
    const std::string sa = CopyGeneratedSector(a), sb = CopyGeneratedSector(b);
    const History first = build_history(sa, Warlike());
    const History second = build_history(sb, Warlike());
    ASSERT_FALSE(first.chronicle.events.empty());
    EXPECT_EQ(EncodeChronicle(first.chronicle), EncodeChronicle(second.chronicle));
    write_history(sa, first);
    const Chronicle stored = ReadChronicle(sa);
    EXPECT_EQ(EncodeChronicle(stored), EncodeChronicle(StoredChronicle(first)));
    EXPECT_EQ(ReadText(sa + ".chr"), EncodeChronicle(DecodeChronicle(ReadText(sa + ".chr"), "x")));
    // Every kind the rules make shows up in this history.
    for (EventKind k : {EventKind::kHomeWorld, EventKind::kReachesSpace, EventKind::kEmpireFounded,
                        EventKind::kColonyFounded, EventKind::kFirstContact, EventKind::kWarDeclared,
                        EventKind::kColonyCaptured, EventKind::kColonyBreaksAway}) {
        EXPECT_TRUE(std::any_of(stored.events.begin(), stored.events.end(), [&](const Event& e) { return e.kind == k; }))
            << EventKey(k);
    }
}

// The sector's .col, .con and .emp are the replay of its .chr at the present; each turn's
// replay from the file is the history's own; every change of allegiance between two turns is
// an event of the later one, and every capture takes a colony from the side it names.
TEST(Chronicle, ReplayingTheFileGivesEveryTurnAndEachChangeIsAnEvent) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    const History h = build_history(base, Warlike());
    write_history(base, h);
    const Chronicle file = ReadChronicle(base);
    EXPECT_EQ(ReadText(base + ".col"), ColBytes(ColoniesAt(file, file.calendar.present_turn)));
    EXPECT_EQ(ReadText(base + ".con"), RecordBytes(ContactsAt(file, file.calendar.present_turn)));
    EXPECT_EQ(ReadText(base + ".emp"), RecordBytes(EmpiresAt(file, file.calendar.present_turn)));

    std::vector<uint16_t> before = AllegiancesAt(file, 0);
    int captures = 0;
    for (int t = 0; t <= h.turns; ++t) {
        const std::vector<ColonyRecord> colonies = ColoniesAt(file, t);
        EXPECT_EQ(ColBytes(colonies), ColBytes(ColoniesAt(h, t))) << "turn " << t;
        EXPECT_EQ(RecordBytes(ContactsAt(file, t)), RecordBytes(ContactsAt(h, t))) << "turn " << t;
        // Each empire's totals are the sums over that turn's colonies.
        const std::vector<EmpireRecord> empires = EmpiresAt(file, t);
        std::vector<int64_t> held(file.races.size(), 0), gnp(file.races.size(), 0);
        for (const ColonyRecord& c : colonies) {
            if (c.allegiance_id == ColonyRecord::kIndependent) continue;
            ++held[c.allegiance_id];
            gnp[c.allegiance_id] += c.gnp;
        }
        for (size_t r = 0; r < empires.size(); ++r) {
            ASSERT_EQ(empires[r].planets + empires[r].moons, held[r]) << "turn " << t << " race " << r;
            ASSERT_EQ(empires[r].economic_power, gnp[r]) << "turn " << t << " race " << r;
        }
        if (t == 0) continue;
        const std::vector<uint16_t> now = AllegiancesAt(file, t);
        // A colony founded in this turn starts with its founders (a war may take it at once).
        for (size_t k = 0; k < now.size(); ++k) {
            if (before[k] == kNotFounded && now[k] != kNotFounded) before[k] = file.colonies[k].allegiance_id;
        }
        std::set<int32_t> changed;
        for (size_t k = 0; k < now.size(); ++k) {
            if (before[k] != kNotFounded && before[k] != now[k]) changed.insert(static_cast<int32_t>(k));
        }
        std::set<int32_t> told;
        for (const Event& e : file.events) {
            if (e.turn != t) continue;
            if (e.kind == EventKind::kColonyCaptured) {
                EXPECT_EQ(before[static_cast<size_t>(e.colony)], e.other) << "taken from the side it names";
                EXPECT_EQ(now[static_cast<size_t>(e.colony)], e.race);
                ++captures;
            }
            if (e.kind == EventKind::kColonyFounded) EXPECT_EQ(AllegiancesAt(file, t - 1)[static_cast<size_t>(e.colony)], kNotFounded);
            if (e.kind == EventKind::kColonyCaptured || e.kind == EventKind::kColonyBreaksAway) told.insert(e.colony);
        }
        EXPECT_EQ(changed, told) << "turn " << t;
        before = now;
    }
    EXPECT_GT(captures, 0);
}

// A colony's figures follow its state: a capture makes it subjugated from then on, not before;
// its age counts from its founding to the turn on show.
TEST(Chronicle, ColoniesBeforeTheirChangesShowTheirStateThen) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    const History h = build_history(base, Warlike());
    // A capture of a colony that stood before its turn (one founded in the turn it is taken
    // has no state before to compare).
    const auto capture = std::find_if(h.chronicle.events.begin(), h.chronicle.events.end(), [&](const Event& e) {
        return e.kind == EventKind::kColonyCaptured && h.colonies[static_cast<size_t>(e.colony)].founded < e.turn;
    });
    ASSERT_NE(capture, h.chronicle.events.end());
    const size_t k = static_cast<size_t>(capture->colony);  // colony numbers are .col records while it stands
    const std::vector<ColonyRecord> before = ColoniesAt(h, capture->turn - 1), later = ColoniesAt(h, capture->turn);
    ASSERT_LT(k, before.size()) << "colony " << k << " stands before turn " << capture->turn;
    ASSERT_LT(k, later.size());
    const ColonyRecord then = before[k];
    const ColonyRecord after = later[k];
    EXPECT_NE(then.government, kSubjugatedColony);
    EXPECT_EQ(after.government, kSubjugatedColony);
    EXPECT_EQ(after.allegiance_id, capture->race);
    const int founded = h.colonies[k].founded;
    const int age = static_cast<int>(Round((capture->turn - founded) * h.turn_years / 100.0L));
    EXPECT_EQ(after.colony_age, std::clamp(age, 1, 254));
}

TEST(Chronicle, ThePresentTurnIsWhatTheSectorGetsAndTheFutureOnlyWhenAsked) {
    TempDir a, b;
    const std::string sa = CopyGeneratedSector(a), sb = CopyGeneratedSector(b);
    HistoryOptions o = Warlike();
    o.present_year = 3200;
    const History full = build_history(sa, o);
    o.present_turn = full.turns / 2;
    const History then = build_history(sa, o);
    EXPECT_EQ(then.turns, full.turns) << "the history runs on past the present";
    const int p = then.present();
    ASSERT_EQ(p, full.turns / 2);
    write_history(sa, then);
    EXPECT_EQ(ReadText(sa + ".col"), ColBytes(ColoniesAt(full, p)));
    const Chronicle stored = ReadChronicle(sa);
    EXPECT_FALSE(stored.future);
    ASSERT_FALSE(stored.events.empty());
    EXPECT_LE(stored.events.back().turn, p);
    for (const Event& e : stored.events) EXPECT_EQ(e.year, 3200 - (p - e.turn) * then.turn_years);
    EXPECT_EQ(stored.colonies.size(), ColoniesAt(full, p).size());

    o.keep_future = true;
    const History ahead = build_history(sb, o);
    write_history(sb, ahead);
    const Chronicle withFuture = ReadChronicle(sb);
    EXPECT_TRUE(withFuture.future);
    EXPECT_EQ(withFuture.events.size(), full.chronicle.events.size());
    EXPECT_GT(withFuture.events.back().year, 3200);
    EXPECT_EQ(ReadText(sb + ".col"), ReadText(sa + ".col")) << "the future is kept, not written as the present";
    EXPECT_EQ(withFuture.calendar.turnOfYear(3200), p);
}

TEST(Chronicle, MissingDamagedAndNewerFilesAreReadSafely) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    EXPECT_FALSE(HasChronicle(base));
    EXPECT_TRUE(ReadChronicle(base).empty()) << "a sector without a chronicle has no events";
    const History h = build_history(base, {});
    const std::string bytes = EncodeChronicle(StoredChronicle(h));
    const auto write = [&](const std::string& content) {
        std::ofstream(base + ".chr", std::ios::binary | std::ios::trunc) << content;
    };
    std::string newer = bytes;
    newer[4] = 9;
    struct Case {
        std::string content, says;
    };
    for (const Case& c : {Case{bytes.substr(0, bytes.size() - 3), "cut short"}, Case{"HELLO", "no chronicle header"},
                          Case{newer, "newer version"}, Case{"", "no chronicle header"}}) {
        write(c.content);
        try {
            ReadChronicle(base);
            ADD_FAILURE() << c.says;
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // An event of a kind this reader does not know is left out; the others stay.
    Chronicle c = StoredChronicle(h);
    const size_t n = c.events.size();
    c.events.front().kind = static_cast<EventKind>(200);
    EXPECT_EQ(DecodeChronicle(EncodeChronicle(c), "x").events.size(), n - 1);
}

TEST(Chronicle, EventsReadAsSentencesWithTheirCause) {
    Event e;
    e.kind = EventKind::kColonyCaptured;
    e.cause = EventCause::kOutmatched;
    e.year = 2250;
    e.race = 3;
    e.other = 7;
    e.world_kind = 2;
    e.world = 40;
    e.system = 9;
    EXPECT_EQ(display::EventLine(e, display::NumberNames()),
              "2250: The Race 3 take moon 40 in system 9 from the Race 7 (their technology outmatched its defenders).");
    e = {};
    e.kind = EventKind::kFirstContact;
    e.race = 1;
    e.other = 2;
    e.code = 3;
    EXPECT_EQ(display::EventText(e, display::NumberNames()), "The Race 1 and the Race 2 meet: Trade.");
}

// polisium --chronicle prints the sector's events, one race's or a span of years when asked;
// a sector without a chronicle says so and is not an error.
TEST(Chronicle, CommandLinePrintsTheChronicleFiltered) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    const auto run = [&](std::vector<std::string> args, std::string& text) {
        std::ostringstream out, err;
        const int status = polisium::RunCommandLine(polisium::ParseCommandLine(args), out, err);
        text = out.str() + err.str();
        return status;
    };
    std::string text;
    EXPECT_EQ(run({"--chronicle", base}, text), 0);
    EXPECT_NE(text.find("has no chronicle yet"), std::string::npos) << text;

    const History h = build_history(base, Warlike());
    write_history(base, h);
    const Event& war = *std::find_if(h.chronicle.events.begin(), h.chronicle.events.end(),
                                     [](const Event& e) { return e.kind == EventKind::kWarDeclared; });
    const std::string year = std::to_string(war.year);
    ASSERT_EQ(run({"--chronicle", "--race", std::to_string(war.race), "--from", year, "--to", year, base}, text), 0);
    std::istringstream lines(text);
    std::string line, heading;
    std::getline(lines, heading);
    EXPECT_NE(heading.find("the present 2300"), std::string::npos) << heading;
    int shown = 0, expected = 0;
    for (const Event& e : h.chronicle.events) expected += e.involves(war.race) && e.year == war.year;
    while (std::getline(lines, line)) {
        ++shown;
        EXPECT_EQ(line.rfind(std::string(6 - year.size(), ' ') + year + "  ", 0), 0u) << line;
    }
    EXPECT_EQ(shown, expected);
    EXPECT_NE(text.find(" go to war with the "), std::string::npos) << text;
    EXPECT_EQ(run({"--chronicle", "--race", "Nobody at all", base}, text), 2);
    EXPECT_EQ(run({"--batch", "--from", "3", base}, text), 2) << "--from belongs to --chronicle";
}

// The logs tell a race's and a system's history and the report each empire's wars and changes,
// once the sector has a chronicle; without one they are as they always were.
TEST(Chronicle, LogsAndReportTellTheHistoryOnlyWhenThereIsOne) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    const auto alienLog = [&](uint16_t race) {
        std::ostringstream log;
        main_alienlog(base, race, 0, 0, log);
        return log.str();
    };
    const auto systemLog = [&](int32_t system) {
        main_starlog(base, dir.file("system.log"), system, 0, 0);
        return ReadText(dir.file("system.log"));
    };
    const auto report = [&] {
        main_map(base, dir.file("report"), false, false, false, true);
        return ReadText(dir.file("report.map"));
    };
    write_history(base, build_history(base, Warlike()));
    const Chronicle c = ReadChronicle(base);
    const Event& capture = *std::find_if(c.events.begin(), c.events.end(),
                                         [](const Event& e) { return e.kind == EventKind::kColonyCaptured; });
    const std::string withRace = alienLog(capture.race), withSystem = systemLog(capture.system), withReport = report();
    for (const std::string* text : {&withRace, &withSystem}) {
        EXPECT_NE(text->find("History\n"), std::string::npos);
        EXPECT_NE(text->find(std::to_string(capture.year) + ": The "), std::string::npos);
        EXPECT_NE(text->find(" take "), std::string::npos) << "the capture is told";
    }
    EXPECT_NE(withReport.find("  Wars and changes:\n"), std::string::npos);

    std::filesystem::remove(base + ".chr");
    const std::string plainRace = alienLog(capture.race), plainSystem = systemLog(capture.system), plainReport = report();
    EXPECT_EQ(plainRace, withRace.substr(0, withRace.find("\nHistory\n")));
    EXPECT_EQ(plainSystem.find("History\n"), std::string::npos);
    EXPECT_EQ(plainReport.find("Wars and changes"), std::string::npos);
}

namespace {
int gCommitCalls = 0, gKillAt = -1;
int CountOrKill(const char*, const std::string&) {
    if (gCommitCalls++ == gKillAt) _exit(9);
    return 0;
}
}  // namespace

// A kill at any system call of the write (the colonies, contacts, empires, chronicle and the
// worlds' marks in one commit), then the next program to open the sector: it finds the old
// history whole or the new one whole, its chronicle with it.
TEST(Chronicle, AKillDuringTheWriteLeavesTheOldHistoryOrTheNew) {
    TempDir source;
    const std::string first = CopyGeneratedSector(source);
    write_history(first, build_history(first, {}));
    HistoryOptions other = Warlike();
    other.present_turn = 10;
    const History next = build_history(first, other);
    const std::string old = SectorBytes(first);
    const auto copy = [&](const TempDir& dir) {
        for (const auto& entry : std::filesystem::directory_iterator(source.path())) {
            std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
        }
        return dir.file("s");
    };
    std::string fresh;
    int calls = 0;
    {
        TempDir dir;
        const std::string base = copy(dir);
        gCommitCalls = 0;
        gKillAt = -1;
        SetHistoryCommitFaultHook(&CountOrKill);
        write_history(base, next);
        SetHistoryCommitFaultHook(nullptr);
        calls = gCommitCalls;
        fresh = SectorBytes(base);
    }
    ASSERT_GT(calls, 10) << "the write goes through one commit";
    ASSERT_NE(fresh, old);
    for (int at = 0; at < calls; ++at) {
        TempDir dir;
        const std::string base = copy(dir);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            gCommitCalls = 0;
            gKillAt = at;
            SetHistoryCommitFaultHook(&CountOrKill);
            try {
                write_history(base, next);
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << at;
        { const SectorLock opener(base); }
        const std::string now = SectorBytes(base);
        EXPECT_TRUE(now == old || now == fresh) << "killed at call " << at;
    }
}
