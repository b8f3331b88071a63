/*
 * Turns a sector's history into the bytes of its .chr file and back, and picks out the events that
 * concern a race, a system or a world. The bytes are a header, then races, colonies and events in
 * that order, with the counts and record sizes in the header telling the decoder how far to step.
 * ReadChronicle loads the whole file and passes it to DecodeChronicle, which checks the header and
 * the total length before it walks the tables.
 */
#include "sector/chronicle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/errors.h"
#include "common/regular_file.h"
#include "sector/byte_io.h"

namespace {

constexpr char kMagic[4] = {'C', 'H', 'R', 'N'};
// The last field is the flag byte at 40; bytes 41 to 43 stay zero.
constexpr size_t kHeaderSize = 44;
constexpr size_t kRaceSize = 2;
constexpr size_t kEventSize = 28;
constexpr uint8_t kFutureFlag = 1;

// The offsets here must match those in GetEvent. The four single bytes come first, and the last
// field starts at 24 and ends at kEventSize.
void PutEvent(uint8_t* p, const Event& e) {
    p[0] = static_cast<uint8_t>(e.kind);
    p[1] = static_cast<uint8_t>(e.cause);
    p[2] = e.code;
    p[3] = e.world_kind;
    byteio::Put(p, 4, e.turn);
    byteio::Put(p, 8, e.year);
    byteio::Put(p, 12, e.race);
    byteio::Put(p, 14, e.other);
    byteio::Put(p, 16, e.colony);
    byteio::Put(p, 20, e.world);
    byteio::Put(p, 24, e.system);
}

// Kind and cause are cast without a range check; DecodeChronicle tests them afterwards.
Event GetEvent(const uint8_t* p) {
    Event e;
    e.kind = static_cast<EventKind>(p[0]);
    e.cause = static_cast<EventCause>(p[1]);
    e.code = p[2];
    e.world_kind = p[3];
    e.turn = byteio::Get<int32_t>(p, 4);
    e.year = byteio::Get<int32_t>(p, 8);
    e.race = byteio::Get<uint16_t>(p, 12);
    e.other = byteio::Get<uint16_t>(p, 14);
    e.colony = byteio::Get<int32_t>(p, 16);
    e.world = byteio::Get<int32_t>(p, 20);
    e.system = byteio::Get<int32_t>(p, 24);
    return e;
}

[[noreturn]] void Damaged(const std::string& path, const std::string& why) {
    throw IoError("read", path, "not a readable chronicle: " + why);
}

}  // namespace

const char* EventKey(EventKind kind) {
    const size_t i = static_cast<size_t>(kind);
    // The table can be indexed by kind because the header asserts that its rows stand in the
    // kinds' order.
    return i < EventKinds.size() ? EventKinds[i].key : "unknown";
}

std::optional<EventKind> EventKindOfKey(std::string_view key) {
    for (const EventKindRow& row : EventKinds) {
        if (key == row.key) return row.kind;
    }
    return std::nullopt;
}

// With present year 2300, present turn 10, 12 turns and 50 years a turn, turn 0 falls in 1800.
// Year 2049 is then 249 years in and gives turn 4, while year 2500 would give 14 and is held to
// 12.
int Calendar::turnOfYear(int year) const {
    if (turn_years <= 0) return 0;
    const int64_t since = static_cast<int64_t>(year) - yearOf(0);
    // Division rounds toward zero, so a year 120 before the start would otherwise come out as turn
    // -2.
    if (since < 0) return 0;
    return static_cast<int>(std::min<int64_t>(since / turn_years, turns));
}

namespace {
// The pointers lead into c.events, so they hold only while the chronicle lives and its event list
// is not changed.
template <typename Pred>
std::vector<const Event*> Select(const Chronicle& c, Pred pred) {
    std::vector<const Event*> out;
    for (const Event& e : c.events) {
        if (pred(e)) out.push_back(&e);
    }
    return out;
}
}  // namespace

std::vector<const Event*> EventsOfRace(const Chronicle& c, uint16_t race) {
    return Select(c, [&](const Event& e) { return e.involves(race); });
}
std::vector<const Event*> EventsOfSystem(const Chronicle& c, int32_t system) {
    // -1 marks an event without a system; without the first test, asking for -1 would return those
    // events.
    return Select(c, [&](const Event& e) { return system >= 0 && e.system == system; });
}
std::vector<const Event*> EventsOfWorld(const Chronicle& c, uint8_t world_kind, int32_t world) {
    // Planets and moons are numbered in separate files, so the world number counts only together
    // with its kind.
    return Select(c, [&](const Event& e) { return world >= 0 && e.world_kind == world_kind && e.world == world; });
}

std::string EncodeChronicle(const Chronicle& c) {
    // One race, no colonies and one event take 44 + 2 + 28 = 74 bytes. The size must agree with
    // the three loops below, which write through a bare pointer.
    const size_t size = kHeaderSize + c.races.size() * kRaceSize + c.colonies.size() * ColonyRecord::kSize +
                        c.events.size() * kEventSize;
    std::string out(size, '\0');
    uint8_t* p = reinterpret_cast<uint8_t*>(out.data());
    std::memcpy(p, kMagic, 4);
    byteio::Put<uint16_t>(p, 4, kChronicleVersion);
    byteio::Put<uint16_t>(p, 6, static_cast<uint16_t>(kHeaderSize));
    byteio::Put<int32_t>(p, 8, c.calendar.present_year);
    byteio::Put<int32_t>(p, 12, c.calendar.present_turn);
    byteio::Put<int32_t>(p, 16, c.calendar.turns);
    byteio::Put<int32_t>(p, 20, c.calendar.turn_years);
    byteio::Put<uint32_t>(p, 24, static_cast<uint32_t>(c.races.size()));
    byteio::Put<uint32_t>(p, 28, static_cast<uint32_t>(c.colonies.size()));
    byteio::Put<uint32_t>(p, 32, static_cast<uint32_t>(c.events.size()));
    // The decoder steps by these stored sizes, not by its own constants.
    byteio::Put<uint16_t>(p, 36, static_cast<uint16_t>(ColonyRecord::kSize));
    byteio::Put<uint16_t>(p, 38, static_cast<uint16_t>(kEventSize));
    p[40] = c.future ? kFutureFlag : 0;
    p += kHeaderSize;
    for (const RaceFigures& r : c.races) {
        p[0] = r.tech_level;
        p[1] = r.militancy;
        p += kRaceSize;
    }
    for (const ColonyRecord& col : c.colonies) {
        Encode(col, p);
        p += ColonyRecord::kSize;
    }
    for (const Event& e : c.events) {
        PutEvent(p, e);
        p += kEventSize;
    }
    return out;
}

Chronicle DecodeChronicle(std::string_view bytes, const std::string& path) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    // Eight bytes cover the magic, the version and the header size, which are read before the full
    // header length is known.
    if (bytes.size() < 8 || std::memcmp(p, kMagic, 4) != 0) Damaged(path, "no chronicle header");
    const uint16_t version = byteio::Get<uint16_t>(p, 4);
    if (version > kChronicleVersion) {
        throw IoError("read", path, "written by a newer version of the chronicle (" + std::to_string(version) + ")");
    }
    const size_t header = byteio::Get<uint16_t>(p, 6);
    // A header longer than kHeaderSize is accepted and its extra bytes are skipped; a shorter one
    // would not hold the fields read next.
    if (version < 1 || header < kHeaderSize || bytes.size() < header) Damaged(path, "header cut short");
    Chronicle c;
    c.calendar.present_year = byteio::Get<int32_t>(p, 8);
    c.calendar.present_turn = byteio::Get<int32_t>(p, 12);
    c.calendar.turns = byteio::Get<int32_t>(p, 16);
    c.calendar.turn_years = byteio::Get<int32_t>(p, 20);
    // The counts are widened to 64 bits so that the products in the length check cannot wrap.
    const uint64_t races = byteio::Get<uint32_t>(p, 24);
    const uint64_t colonies = byteio::Get<uint32_t>(p, 28);
    const uint64_t events = byteio::Get<uint32_t>(p, 32);
    const size_t colonySize = byteio::Get<uint16_t>(p, 36);
    const size_t eventSize = byteio::Get<uint16_t>(p, 38);
    c.future = (p[40] & kFutureFlag) != 0;
    // Longer records pass: the known fields are read and the rest of each record is stepped over.
    if (colonySize < ColonyRecord::kSize || eventSize < kEventSize) Damaged(path, "records too short");
    if (c.calendar.turn_years < 1 || c.calendar.turns < 0 || c.calendar.present_turn < 0 ||
        c.calendar.present_turn > c.calendar.turns) {
        Damaged(path, "calendar out of range");
    }
    const uint64_t need = header + races * kRaceSize + colonies * colonySize + events * eventSize;
    // This comes before the tables are resized, so a damaged count cannot ask for more records
    // than the file holds.
    if (bytes.size() < need) Damaged(path, "cut short");
    p += header;
    c.races.resize(races);
    for (RaceFigures& r : c.races) {
        r.tech_level = p[0];
        r.militancy = p[1];
        p += kRaceSize;
    }
    c.colonies.resize(colonies);
    for (ColonyRecord& col : c.colonies) {
        Decode(p, col);
        p += colonySize;
    }
    c.events.reserve(events);
    // The step sits in the loop header so that an event skipped by continue still moves p on.
    for (uint64_t i = 0; i < events; ++i, p += eventSize) {
        Event e = GetEvent(p);
        // An event a reader cannot place is left out, never trusted.
        if (static_cast<size_t>(e.kind) >= kEventKindCount) continue;
        // An unknown cause costs only the reason; the event itself is kept.
        if (static_cast<size_t>(e.cause) >= kEventCauseCount) e.cause = EventCause::kNone;
        // With five colonies, number 4 stays and 5 becomes -1, so a number that is not negative
        // can index c.colonies.
        if (e.colony >= 0 && static_cast<uint64_t>(e.colony) >= colonies) e.colony = -1;
        c.events.push_back(e);
    }
    return c;
}

bool HasChronicle(const std::string& base) {
    struct stat st {};
    return ::stat((base + ext::Chr).c_str(), &st) == 0;
}

Chronicle ReadChronicle(const std::string& base) {
    const std::string path = base + ext::Chr;
    // The result is a default Chronicle, whose empty() is true.
    if (!HasChronicle(base)) return {};
    const int fd = OpenRegularFile(path, O_RDONLY);
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // errno is saved first because close may overwrite it.
        const int err = errno;
        ::close(fd);
        throw IoError("read", path, err);
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A read of 0 bytes means the file ended before the size fstat gave; errno is not set
            // then, so EIO stands in.
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            throw IoError("read", path, err);
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return DecodeChronicle(bytes, path);
}
