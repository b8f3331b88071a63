// The race blocks of the logs: the native race in a system log, the full alien log with its
// colonies, empire and contacts, and the colony line both share.
#include <fmt/format.h>

#include <algorithm>

#include "common/bits.h"
#include "display/chronicle_text.h"
#include "display/texts.h"
#include "display/verdicts.h"
#include "sector/codes.h"
#include "sector/record_file.h"
#include "sector/tables.h"
#include "tharnex/game_systems.h"
#include "tharnex/logs.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

using display::kDegrees;

std::string Name(const NameTable& table, int code) { return display::CodeName(table, code); }

// Tests flags first to last, both ends included, and joins the names of those set with ", "; with
// flags 2 and 5 set the result is name(2) + ", " + name(5). An empty set gives "None", so a caller
// that must not show that word has to test before calling. `name` must return std::string, since
// the separator in front of it is a plain character pointer.
template <size_t N, typename NameFn>
std::string FlagList(const std::array<uint8_t, N>& set, int first, int last, NameFn name) {
    std::string out;
    for (int f = first; f <= last; ++f) {
        if (TestFlag(set, f)) out += (out.empty() ? "" : ", ") + name(f);
    }
    return out.empty() ? "None" : out;
}

// The call is qualified on purpose: an unqualified Trimmed would find this overload first, accept
// the std::string as a view and recurse without end.
std::string Trimmed(std::string_view text) { return tharnex::Trimmed(std::string(text)); }

std::string SpatialAge(const AlienRecord& r) { return r.spatial_age == 0 ? "none" : std::to_string(r.spatial_age); }

// "Planet 12 (Terran, "Terra") in system 3 "Sol""; the world of a colony or a home.
std::string WorldLabel(SectorFiles& files, int kind, int64_t world) {
    int type = 0;
    std::string name;
    int64_t planet = -1;
    // A moon's type and name come from its own record, and its planet is read just to find the
    // system. For a planet the one record gives all three.
    if (kind == world_kind::kMoon) {
        const auto m = files.mon.read(world);
        if (!m) return fmt::format("moon {} (missing)", world);
        type = m->moon_type;
        name = Utf8(m->name);
        planet = m->planet_id;
    } else {
        planet = world;
    }
    const auto p = files.pln.read(planet);
    // A moon whose planet cannot be read ends here too, labelled with the moon's own number.
    if (!p) return fmt::format("{} {} (missing)", kind == world_kind::kMoon ? "moon" : "planet", world);
    if (kind != world_kind::kMoon) {
        type = p->planet_type;
        name = Utf8(p->name);
    }
    std::string label = fmt::format("{} {} ({}{})", kind == world_kind::kMoon ? "Moon" : "Planet", world,
                                    Name(PlanetTypeNames, type), name.empty() ? "" : ", \"" + name + "\"");
    // A negative system_id means the planet belongs to no system, so the label stops at the world.
    // A system that can't be read still shows its number, without a name.
    if (p->system_id >= 0) {
        const auto s = files.sun.read(p->system_id);
        const std::string sname = s ? Utf8(s->name) : std::string();
        label += fmt::format(" in system {}{}", p->system_id, sname.empty() ? "" : " \"" + sname + "\"");
    }
    return label;
}

// Lists the colonies a race either settled or holds, so one that changed hands appears in the logs
// of both races. The first column is the colony's position in the file, counted from 0.
void AddColonies(Document& doc, SectorFiles& files, int64_t race) {
    std::vector<std::vector<std::string>> rows{{"Colony", "World", "Class", "Population", "Starport", "Held by"}};
    const std::vector<ColonyRecord>& all = files.colonies();
    for (size_t i = 0; i < all.size(); ++i) {
        const ColonyRecord& c = all[i];
        if (c.race_id != race && c.allegiance_id != race) continue;
        // kIndependent is a marker and not a race number, so it is tested before the value is used
        // to look up a race.
        std::string holder = c.allegiance_id == ColonyRecord::kIndependent ? "independent" : files.raceLabel(c.allegiance_id);
        // Settlers are named just when they are not the race being logged: for race 5, a colony of
        // race 9 held by 5 gets the note, while one of race 5 held by 9 shows 9 as the holder
        // alone.
        if (c.race_id != race) holder += fmt::format(" (settlers: {})", files.raceLabel(c.race_id));
        rows.push_back({std::to_string(i), WorldLabel(files, c.world_kind, c.world_id), Name(ColonyClassNames, c.colony_type),
                        Trimmed(PopulationText(c.population)), Name(StarportNames, c.starport), holder});
    }
    doc.open("Colonies");
    // Row 0 is the heading, so a size of 1 means no colony matched.
    if (rows.size() == 1) {
        doc.line("None.");
    } else {
        // One letter per column: a column added to the heading needs a cell in each row and a
        // letter here.
        doc.table(std::move(rows), "rllrll");
    }
    doc.close();
}

// Empire records are numbered like the races, so the race number is the record number. Without a
// record the block is left out altogether, unlike colonies and contacts, which then say "None."
void AddEmpire(Document& doc, SectorFiles& files, int64_t race) {
    RecordReader<EmpireRecord> emp(files.base + EmpireRecord::kExtension);
    const auto e = emp.read(race);
    if (!e) return;
    doc.open("Empire");
    doc.field("Worlds", fmt::format("{} planets, {} moons, {} captive planets, {} subjugated planets, {} independent colonies",
                                    e->planets, e->moons, e->captive_planets, e->subjugated_planets, e->independent_colonies));
    doc.field("Population", fmt::format("{} millions native, {} millions captive, {} millions subjects, {} millions independent",
                                        display::Grouped(e->native_population), display::Grouped(e->captive_population),
                                        display::Grouped(e->subjects_population), display::Grouped(e->independent_population)));
    doc.field("Power", fmt::format("economy {} MCr, trade bonus {} MCr, military {}", display::Grouped(e->economic_power),
                                   display::Grouped(e->trade_bonus), display::Grouped(e->military_power)));
    doc.close();
}

// Contacts have no index by race, so the whole file is scanned. A record holds its two races in
// either order: for race 4, the pairs (4, 9) and (2, 4) give rows for 9 and 2.
void AddContacts(Document& doc, SectorFiles& files, int64_t race) {
    std::vector<std::vector<std::string>> rows{{"Race", "Relation"}};
    RecordReader<ContactRecord> con(files.base + ContactRecord::kExtension);
    for (int64_t k = 0; k < con.count(); ++k) {
        const auto c = con.read(k);
        // A failed read ends the scan, and the rows found so far are still written.
        if (!c) break;
        if (c->race_a != race && c->race_b != race) continue;
        const int64_t other = c->race_a == race ? c->race_b : c->race_a;
        rows.push_back({files.raceLabel(other), Name(RelationNames, c->relation)});
    }
    doc.open("Contacts");
    if (rows.size() == 1) {
        doc.line("None.");
    } else {
        doc.table(std::move(rows), "ll");
    }
    doc.close();
}

std::string Attributes(const std::vector<Attribute>& list) {
    std::string out;
    for (const Attribute& a : list) out += (out.empty() ? "" : ", ") + a.name + " " + a.value;
    return out;
}

}  // namespace

// Reads the colony file on the first call and keeps it, because the loops here walk the whole list
// for each race or world. An exception from the read leaves the cache unset and goes on to the
// caller, so a later call tries again.
const std::vector<ColonyRecord>& SectorFiles::colonies() {
    if (!colonies_) {
        colonies_ = ReadAll<ColonyRecord>(base + ColonyRecord::kExtension);
    }
    return *colonies_;
}

// Reads the chronicle once. An IoError is remembered as an empty chronicle plus a text in
// chronicleError, so the read is not repeated; other exceptions pass through. chronicleError means
// something only after this has been called.
const Chronicle& SectorFiles::chronicle() {
    if (!chronicle_) {
        try {
            chronicle_ = ReadChronicle(base);
        } catch (const IoError& e) {
            chronicle_ = Chronicle{};  // the log is written without it, and says why
            chronicleError = e.what();
        }
    }
    return *chronicle_;
}

// Has three ways out before the list: a failed read writes the reason, an empty chronicle writes
// no block, and a chronicle without events for this subject gets a sentence saying so. The event
// pointers must stay valid throughout.
void AddHistory(Document& doc, SectorFiles& files, const std::vector<const Event*>& events) {
    // Must come before the test of chronicleError, which this call fills in.
    const Chronicle& c = files.chronicle();
    if (!files.chronicleError.empty()) {
        doc.open("History");
        doc.line("The sector's chronicle could not be read: " + files.chronicleError);
        doc.close();
        return;
    }
    if (c.empty()) return;
    doc.open("History");
    if (events.empty()) doc.line("Nothing happened here in the sector's history.");
    const auto names = display::SectorChronicleNames(files.base);
    std::vector<std::vector<std::string>> rows(2);
    for (const Event* e : events) {
        // The test goes by turn although the year is printed; an event on the present turn itself
        // is not marked as future.
        const bool future = e->turn > c.calendar.present_turn;
        rows[0].push_back(std::to_string(e->year) + (future ? " (future)" : ""));
        rows[1].push_back(display::EventText(*e, *names));
    }
    for (size_t i = 0; i < rows[0].size(); ++i) doc.field(rows[0][i], rows[1][i]);
    doc.close();
}

// Kind and number are both compared, because planets and moons are numbered in separate files and
// can share a number. The first match in file order wins, and the caller gets a copy.
std::optional<ColonyRecord> SectorFiles::colonyOn(int kind, int64_t world) {
    for (const ColonyRecord& c : colonies()) {
        if (c.world_kind == kind && c.world_id == world) return c;
    }
    return std::nullopt;
}

// Gives "race 12 (missing)" without a record, "Race 12" for a record with a blank name, and
// otherwise the name followed by "[12]". Each call reads the record.
std::string SectorFiles::raceLabel(int64_t race) {
    const auto r = aln.read(race);
    if (!r) return fmt::format("race {} (missing)", race);
    const std::string name = Utf8(r->name);
    return name.empty() ? fmt::format("Race {}", race) : fmt::format("{} [{}]", name, race);
}

std::string ColonyText(SectorFiles& files, const ColonyRecord& c) {
    std::string owner = c.allegiance_id == ColonyRecord::kIndependent ? "independent" : files.raceLabel(c.allegiance_id);
    // An independent colony passes this test as well, since the marker differs from its settlers'
    // number, and reads "independent, settled by ...".
    if (c.race_id != c.allegiance_id) owner += ", settled by " + files.raceLabel(c.race_id);
    std::string facilities;
    for (int f = 1; f <= facility::kCount; ++f) {
        if (TestFlag(c.facilities, f)) facilities += (facilities.empty() ? "" : ", ") + Name(FacilityNames, f);
    }
    // A colony_age of 255 stands for unknown; other values are printed as centuries. The arguments
    // must keep the order of the placeholders.
    return fmt::format("{}; {}, population {} ({} % natives), starport {}, government {}, law {}, stability {}, crime {}, "
                       "age {}, GNP {} MCr, military power {}, facilities {}, exports {}, imports {}",
                       owner, Name(ColonyClassNames, c.colony_type), Trimmed(PopulationText(c.population)), c.natives_pct,
                       Name(StarportNames, c.starport), Name(GovernmentNames, c.government), Trimmed(LawText(c.law)),
                       Trimmed(StabilityText(c.stability)), Trimmed(CrimeText(c.crime)),
                       c.colony_age == 255 ? "unknown" : std::to_string(c.colony_age) + " centuries",
                       display::Grouped(c.gnp), c.power, facilities.empty() ? "none" : facilities,
                       Name(TradeGoodsNames, c.export_good), Name(TradeGoodsNames, c.import_good));
}

// Writes into the block the caller has open. The game system decides how many attributes there
// are, so names and values are gathered as two rows and the alignment string is built to the same
// length.
void AddAbilityBlock(Document& doc, const AlienRecord& race, uint8_t game_system) {
    const AbilityBlock block = RaceAbilities(race, game_system);
    std::vector<std::string> names, values;
    for (const Attribute& a : block.attributes) {
        names.push_back(a.name);
        values.push_back(a.value);
    }
    doc.line(block.heading + ":");
    doc.table({names, values}, std::string(names.size(), 'r'));
    // Skipped when empty, as the joined text would leave a bare label.
    if (!block.derived.empty()) doc.field("Derived", Attributes(block.derived));
    for (const Attribute& t : block.traits) doc.field(t.name, t.value);
}

void AddRaceSummary(Document& doc, SectorFiles& files, const AlienRecord& race, int64_t number, uint8_t game_system) {
    doc.open("Native race: " + files.raceLabel(number));
    doc.field("Body", fmt::format("{}, {} biology, {}, {} cm, {} kg", Name(AppearanceNames, race.appearance),
                                  Name(BiologyNames, race.biology), Name(EnvironmentNames, race.environment), race.size,
                                  race.mass));
    // FaithBand's text is joined on directly, so any space or bracket between it and the religion
    // has to come from FaithBand.
    doc.field("Society", fmt::format("tech level {} of 10, spatial age {}, {}, faith {}", race.tech_level, SpatialAge(race),
                                     Name(GovernmentNames, race.government),
                                     Name(ReligionNames, race.religion) + FaithBand(race.faith)));
    AddAbilityBlock(doc, race, game_system);
    doc.close();
}

void AddRaceFull(Document& doc, SectorFiles& files, const AlienRecord& r, int64_t number, uint8_t game_system) {
    doc.open("Race");
    doc.field("Id", std::to_string(number));
    doc.field("Name", Utf8(r.name));
    doc.close();

    doc.open("Home world");
    const int64_t home = HomePlanet(r);
    const auto planet = files.pln.read(home);
    // A missing home planet costs just this block; the rest of the log needs only the race record
    // and the other files.
    if (!planet) {
        doc.line(fmt::format("Planet {} is missing from the sector.", home));
    } else {
        const std::string pname = Utf8(planet->name);
        doc.field("Planet", fmt::format("{} ({}{})", home, Name(PlanetTypeNames, planet->planet_type),
                                        pname.empty() ? "" : ", \"" + pname + "\""));
        if (planet->system_id < 0) {
            doc.field("System", "none (a world described by hand)");
            // A world described by hand carries its gravity in the pressure field.
            doc.field("Gravity", display::Fixed(planet->pressure, 2) + " g");
        } else if (const auto system = files.sun.read(planet->system_id)) {
            const std::string sname = Utf8(system->name);
            doc.field("System", sname.empty() ? std::to_string(planet->system_id)
                                              : fmt::format("{} \"{}\"", planet->system_id, sname));
            doc.field("Coordinates", fmt::format("X {}  Y {}  Z {}", system->x, system->y, system->z));
            doc.field("Gravity", display::Fixed(display::FactsOf(*planet).gravity, 2) + " g");
        } else {
            doc.field("System", fmt::format("{} (missing from the sector)", planet->system_id));
        }
        doc.field("Avg Temperature", display::Celsius(planet->temperature));
        doc.field("Atmos Comp", Name(CompositionNames, planet->atmosphere_comp));
    }
    doc.close();

    doc.open("Body");
    doc.field("Appearance", Name(AppearanceNames, r.appearance));
    doc.field("Biology", Name(BiologyNames, r.biology));
    doc.field("Environment", Name(EnvironmentNames, r.environment));
    doc.field("Body cover", Name(BodyCoverNames, r.body_cover));
    // Stops before kOneColor: the flags from there on are left out of this list, and the same set
    // is passed to BodyColouring and BodyPattern for the "Colouring" field below.
    doc.field("Body char.", FlagList(r.body_features, 1, body_feature::kOneColor - 1, [](int f) { return Trimmed(NameOf(BodyFeatureNames, f)); }));
    doc.field("Size", fmt::format("{} cm, {} kg", r.size, r.mass));
    std::string colouring(display::BodyColouring(r.body_features));
    const std::string_view pattern = display::BodyPattern(r.body_features);
    // A pattern equal to the colouring is dropped so that the same words don't appear twice.
    if (!pattern.empty() && pattern != colouring) colouring += (colouring.empty() ? "" : ", ") + std::string(pattern);
    doc.field("Colouring", colouring + (colouring.empty() ? "" : "; ") +
                               FlagList(r.body_colours, 1, 16, [](int f) { return BodyColourName(f); }));
    std::string limbs;
    // The count comes from the record and may exceed the limb_type array, so the loop is capped at
    // the array's size. The field below still prints the count as recorded.
    const int pairs = std::min<int>(r.limb_pairs, static_cast<int>(r.limb_type.size()));
    for (int n = 1; n <= pairs; ++n) {
        limbs += (limbs.empty() ? "" : ", ") + fmt::format("{} -{}", n, Name(LimbNames, r.limb_type[static_cast<size_t>(n - 1)]));
    }
    doc.field("Pair Limbs", fmt::format("{}: {}", r.limb_pairs, limbs.empty() ? "None" : limbs));
    std::string hairText = Name(HairTypeNames, r.hair);
    // Without hair the colour list is left out; FlagList would otherwise add at least "None". The
    // eyes below follow the same rule through their kNoEyes flag.
    if (r.hair != hair::kNoHair) hairText += "; " + FlagList(r.hair_colours, 1, 16, [](int f) { return HairColourName(f); });
    doc.field("Hair", hairText);
    std::string eyes = FlagList(r.eye_features, 1, eye_feature::kCount, [](int f) { return Trimmed(NameOf(EyeFeatureNames, f)); });
    if (!TestFlag(r.eye_features, eye_feature::kNoEyes)) eyes += "; " + FlagList(r.eye_colours, 1, 16, [](int f) { return EyeColourName(f); });
    doc.field("Eyes", eyes);
    doc.close();

    doc.open("Way of life");
    doc.field("Diet", Name(DietNames, r.diet));
    doc.field("Reproduction", Name(ReproductionNames, r.reproduction) + ", " + Name(ReproductionMethodNames, r.reproduction_method));
    // Lifespan is stored in steps of five years: 16 gives 80 years and 199 gives 995, while 200
    // and above mean immortal.
    doc.field("Lifespan", r.lifespan >= 200 ? "Immortal" : std::to_string(r.lifespan * 5) + " years");
    doc.close();

    doc.open("Society");
    doc.field("Government", Name(GovernmentNames, r.government));
    doc.field("Faith", Name(ReligionNames, r.religion) + FaithBand(r.faith));
    doc.field("Psi power", PsiBand(r.psi_power).empty() ? "none" : PsiBand(r.psi_power));
    doc.field("Technology", fmt::format("tech level {} of 10, spatial age {}", r.tech_level, SpatialAge(r)));
    // Headings, values and alignment letters run in parallel, eight of each, and must be changed
    // together.
    doc.table({{"Militancy", "Determination", "Racial tolerance", "Progressiveness", "Loyalty", "Social cohesion", "Art",
                "Individualism"},
               {std::to_string(r.militancy), std::to_string(r.determination), std::to_string(r.racial_tolerance),
                std::to_string(r.progressiveness), std::to_string(r.loyalty), std::to_string(r.social_cohesion),
                std::to_string(r.art), std::to_string(r.individualism)}},
              "rrrrrrrr");
    doc.field("Ratings", fmt::format("Body {}, Mind {}, Speed {}", r.body, r.mind, r.speed));
    doc.close();

    doc.open(std::string(display::GameSystemTitle(game_system)) + " rules");
    AddAbilityBlock(doc, r, game_system);
    doc.close();

    AddColonies(doc, files, number);
    AddEmpire(doc, files, number);
    AddContacts(doc, files, number);
    // EventsOfRace takes a 16-bit number, so the range is checked before the cast: -1 would
    // otherwise turn into 65535. Outside the range no history block is written.
    if (number >= 0 && number < kNoRace) AddHistory(doc, files, EventsOfRace(files.chronicle(), static_cast<uint16_t>(number)));
}

}  // namespace tharnex
