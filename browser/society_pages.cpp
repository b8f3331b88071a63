/*
 * Turns race, colony and empire records into PageViews, pairing control names with finished texts
 * and lists. The record is handed in, while linked records such as a colony's world or a race's
 * name are read from base and fall back to a default or empty text when missing. FillEmpireWindow
 * reads the empire and its contacts from disk and passes them to EmpireWindowOf, which also
 * accepts ones worked out elsewhere, so both routes give the same layout. Names stored as Cp1252
 * are converted to UTF-8 on their way into a text.
 */
#include "browser/society_pages.h"

#include <fmt/format.h>

#include "browser/trade_section.h"
#include "sector/record_access.h"
#include "common/bits.h"
#include "display/texts.h"
#include "sector/codes.h"
#include "sector/tables.h"
#include "sector/text.h"

namespace {

constexpr size_t kRaceNameWithBracket = 22;

// Flags are numbered from 1 and last is included. The caller must keep last within the bits the
// set holds, as nothing here checks it against N.
template <size_t N>
void AddFlags(std::vector<std::string>& lines, const std::array<uint8_t, N>& set, int last,
              std::string (*name)(int)) {
    for (int f = 1; f <= last; ++f) {
        if (TestFlag(set, f)) lines.push_back(name(f));
    }
}

// "Name [n]" with the name and its bracket cut to 22 characters; "" for a missing race.
std::string RaceLabel(const std::string& base, int64_t race) {
    auto a = ReadRecordAt<AlienRecord>(base, race);
    if (!a) return "";
    // The number is added after the cut, so it is shown whole however long the name is. A name of
    // up to 20 characters keeps its space and bracket, 20 + 2 = 22.
    return Cp1252ToUtf8(CutTo(a->name + " [", kRaceNameWithBracket)) + std::to_string(race) + "]";
}

}  // namespace

// Needs no file access: what it shows comes from the record itself. Coded fields go through name
// tables, and flag sets become lists.
PageView FillAlienPage(const AlienRecord& a, int32_t index) {
    PageView v;
    v.set("Edit81", std::to_string(index));
    // The sign of planet_id is dropped for display. Widening to 64 bits first keeps abs defined
    // for the lowest 32-bit value, which has no positive 32-bit counterpart.
    v.set("Edit82", std::to_string(std::abs(static_cast<int64_t>(a.planet_id))));
    v.set("Edit111", Cp1252ToUtf8(a.name));
    v.set("Edit91", NameOf(AppearanceNames, a.appearance));
    v.set("Edit99", PsiBand(a.psi_power));
    v.set("Edit89", NameOf(GovernmentNames, a.government));
    v.set("Edit84", NameOf(BiologyNames, a.biology));
    v.set("Edit83", NameOf(EnvironmentNames, a.environment));
    v.set("Edit87", NameOf(ReproductionNames, a.reproduction));
    v.set("Edit88", NameOf(ReproductionMethodNames, a.reproduction_method));
    v.set("Edit90", NameOf(BodyCoverNames, a.body_cover));
    v.set("Edit86", NameOf(DietNames, a.diet));
    // Padded on the left to four places, so 75 and 1200 line up on their last digit.
    v.set("Edit92", fmt::format("{:>4} kg", a.mass));
    v.set("Edit93", fmt::format("{:>4} cm", a.size));
    // The lifespan is stored in units of five years: 16 shows as 80 years and 199 as 995 years.
    // From 200 on no number is shown.
    v.set("Edit100", a.lifespan >= 200 ? "Immortal" : std::to_string(a.lifespan * 5) + " years");
    v.set("Edit85", std::to_string(a.limb_pairs));
    v.set("Edit95", NameOf(HairTypeNames, a.hair));
    v.set("Edit119", NameOf(ReligionNames, a.religion) + FaithBand(a.faith));
    v.set("Edit98", std::to_string(a.tech_level));
    v.set("Edit97", std::to_string(a.militancy));
    v.set("Edit107", std::to_string(a.determination));
    v.set("Edit106", std::to_string(a.racial_tolerance));
    v.set("Edit105", std::to_string(a.progressiveness));
    v.set("Edit108", std::to_string(a.loyalty));
    v.set("Edit104", std::to_string(a.social_cohesion));
    v.set("Edit96", std::to_string(a.art));
    v.set("Edit115", std::to_string(a.individualism));
    v.set("Edit103", std::to_string(a.body));
    v.set("Edit102", std::to_string(a.mind));
    v.set("Edit101", std::to_string(a.speed));
    v.set("Edit116", a.spatial_age == 0 ? "NA" : std::to_string(a.spatial_age));

    // Limb pairs: a damaged count stops at the twelve pairs the record holds.
    auto& limbs = v.list("Memo6");
    const int pairs = std::min<int>(a.limb_pairs, static_cast<int>(a.limb_type.size()));
    // The labels count from 1 while the array starts at 0, hence n - 1.
    for (int n = 1; n <= pairs; ++n) limbs.push_back(std::to_string(n) + " -" + NameOf(LimbNames, a.limb_type[n - 1]));
    if (limbs.empty()) limbs.push_back("None");

    auto& abilities = v.list("Memo7");
    for (int f = 1; f <= 96; ++f) {
        if (TestFlag(a.abilities, f)) abilities.push_back(NameOf(AbilityNames, f));
    }
    if (abilities.empty()) abilities.push_back("None");

    AddFlags(v.list("Memo8"), a.body_colours, 16, BodyColourName);
    auto& features = v.list("Memo12");
    // Stops short of kOneColor. The whole set is also given to BodyColouring and BodyPattern
    // below, which supply the texts of Edit109 and Edit94.
    for (int f = 1; f < body_feature::kOneColor; ++f) {
        if (TestFlag(a.body_features, f)) features.push_back(NameOf(BodyFeatureNames, f));
    }

    v.set("Edit109", std::string(display::BodyColouring(a.body_features)));
    v.set("Edit94", std::string(display::BodyPattern(a.body_features)));

    auto& hair = v.list("Memo9");
    // A race without hair may still have colour bits set, so they are ignored and the list stays
    // empty. The local variable hair does not get in the way of hair::kNoHair, because a name
    // before :: is never looked up as a variable.
    if (a.hair != hair::kNoHair) AddFlags(hair, a.hair_colours, 16, HairColourName);

    auto& eyes = v.list("Memo11");
    for (int f = 1; f <= eye_feature::kCount; ++f) {
        if (TestFlag(a.eye_features, f)) eyes.push_back(NameOf(EyeFeatureNames, f));
    }
    auto& eyeColours = v.list("Memo10");
    // The same rule as for hair: colours of a race without eyes are not listed.
    if (!TestFlag(a.eye_features, eye_feature::kNoEyes)) AddFlags(eyeColours, a.eye_colours, 16, EyeColourName);
    return v;
}

std::string NoColoniesReason() {
    return "This sector has no colonies, contacts or empires yet: the generator makes stars, worlds and "
           "native races only. Polisium builds the races' civilisations.";
}

// Takes the colony from the caller but its world and race names from base, so a colony record of
// another year can be shown with the same code.
PageView FillColonyPage(const ColonyRecord& c, int32_t index, const std::string& base) {
    PageView v;
    v.set("Edit120", std::to_string(index));
    // Stays 0 when the world's record cannot be read, and the page is filled all the same.
    int type = 0;
    if (c.world_kind == world_kind::kPlanet) {
        if (auto p = ReadRecordAt<PlanetRecord>(base, c.world_id)) type = p->planet_type;
    } else if (auto m = ReadRecordAt<MoonRecord>(base, c.world_id)) {
        type = m->moon_type;
    }
    v.set("Edit121", std::to_string(c.world_id) + (c.world_kind == world_kind::kPlanet ? " (Planet)" : " (Moon)"));
    v.set("Edit122", NameOf(PlanetTypeNames, type));
    v.set("Edit123", NameOf(ColonyClassNames, c.colony_type));
    v.set("Edit124", RaceLabel(base, c.race_id));
    // Independence is tested first because kIndependent is a mark and not a race number; looking
    // it up would give an empty label or a wrong race.
    v.set("Edit125", c.allegiance_id == ColonyRecord::kIndependent ? "Independant" : RaceLabel(base, c.allegiance_id));
    // An age of 255 marks a colony without one and is not shown as a number.
    v.set("Edit126", c.colony_age == 255 ? "N/A" : std::to_string(c.colony_age) + " centuries");
    v.set("Edit127", PopulationText(c.population));
    v.set("Edit135", std::to_string(c.natives_pct) + " %");
    v.set("Edit128", NameOf(StarportNames, c.starport));
    v.set("Edit129", std::to_string(c.power));
    v.set("Edit130", std::to_string(c.gnp) + " MCr");
    v.set("Edit131", LawText(c.law));
    v.set("Edit132", StabilityText(c.stability));
    v.set("Edit133", CrimeText(c.crime));
    v.set("Edit134", NameOf(GovernmentNames, c.government));
    auto& facilities = v.list("Memo13");
    for (int f = 1; f <= 16; ++f) {
        if (TestFlag(c.facilities, f)) facilities.push_back(NameOf(FacilityNames, f));
    }
    if (facilities.empty()) facilities.push_back("None");
    v.set("Edit136", NameOf(TradeGoodsNames, c.export_good));
    v.set("Edit137", NameOf(TradeGoodsNames, c.import_good));
    v.list("TradeMemo") = TradeSection(base, index, -1);
    return v;
}

// The record does not carry its race number, so the caller must pass the race that e belongs to.
// The contacts may be those of the whole sector; they are filtered here.
PageView EmpireWindowOf(int32_t race, const EmpireRecord& e, const std::vector<ContactRecord>& contacts,
                        const std::string& base) {
    PageView v;
    v.set("Edit1", std::to_string(race));
    if (auto a = ReadRecordAt<AlienRecord>(base, race)) v.set("RaceName", Cp1252ToUtf8(a->name));
    v.set("Edit2", std::to_string(e.military_power));
    v.set("Edit3", std::to_string(e.economic_power) + " MCr");
    v.set("Edit11", std::to_string(e.trade_bonus) + " MCr");
    v.set("Edit4", std::to_string(e.planets));
    v.set("Edit5", std::to_string(e.captive_planets));
    v.set("Edit6", std::to_string(e.moons));
    v.set("Edit7", std::to_string(e.subjugated_planets));
    v.set("Edit12", std::to_string(e.independent_colonies));
    v.set("Edit8", std::to_string(e.native_population) + " millions");
    v.set("Edit9", std::to_string(e.captive_population) + " millions");
    v.set("Edit10", std::to_string(e.subjects_population) + " millions");
    v.set("Edit13", std::to_string(e.independent_population) + " millions");
    auto& relations = v.list("Memo1");
    for (const ContactRecord& c : contacts) {
        // Builds the line for the race at the other end of the contact. If that race cannot be
        // read its name is passed as empty, and the relation is still listed.
        auto line = [&](uint16_t other) {
            const auto a = ReadRecordAt<AlienRecord>(base, other);
            return WithName(std::to_string(other) + " " + NameOf(RelationNames, c.relation), a ? a->name : "");
        };
        // A contact is one record for two races, so both ends are tested. One between races 2 and
        // 5 lists 5 in the window of race 2, and 2 in that of race 5.
        if (c.race_a == race) relations.push_back(line(c.race_b));
        if (c.race_b == race) relations.push_back(line(c.race_a));
    }
    return v;
}

std::optional<PageView> FillEmpireWindow(int32_t race, const std::string& base) {
    auto e = ReadRecordAt<EmpireRecord>(base, race);
    // A missing record gives no view at all, which lets the caller tell a race without an empire
    // from an empire whose figures are zero.
    if (!e) return std::nullopt;
    std::vector<ContactRecord> contacts;
    RecordReader<ContactRecord> con(base + ContactRecord::kExtension);
    const int64_t n = con.count();
    for (int64_t k = 0; k < n; ++k) {
        auto c = con.read(k);
        // An unreadable contact ends the reading, and the window is filled with those read before
        // it. A missing contact file counts 0 and leaves the relations empty.
        if (!c) break;
        contacts.push_back(*c);
    }
    return EmpireWindowOf(race, *e, contacts, base);
}
