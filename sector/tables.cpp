/*
 * Turns the numeric codes of sector records into display text and, for belts and populations, into
 * quantities. Names sit in arrays ordered by code, which compile-time checks tie to the code
 * constants; each array is wrapped in a NameTable that gives its first code and padding, and
 * NameOf does the lookup. Ratings such as law or faith go through band lists instead, where the
 * first upper limit that covers the value gives the label. Codes outside a name table give an
 * empty string, while the law, stability and crime texts fall back to the bare number.
 */
#include "sector/tables.h"

#include <cmath>

#include "common/math.h"
#include "sector/codes.h"

namespace {
using N = std::string_view;

// Position is meaning: code 1 is the first row, so "Gas Giant" is code 3. Inserting or reordering
// a row renames the codes after it.
constexpr std::array<N, 23> kPlanetTypes = {
    "Ice Ball", "Rock", "Gas Giant", "Hot House", "Failed Core", "Asteroid Belt", "Chunk", "Arid",
    "Steppe", "Terran", "Jungle", "Ocean", "Desert", "Glacier", "Nickel-Iron", "Stony", "Carbonaceous",
    "Icy", "Ring", "Brown Dwarf", "Post Garden", "Pre Garden", "Tundra"};
constexpr std::array<N, 6> kAtmospheres = {"Massive", "Dense", "Standard", "Thin", "Very thin", "Vacuum"};
// The trailing space in "Ice " is part of the name, and NameOf returns it unchanged.
constexpr std::array<N, 6> kWaterTypes = {"None", "Rare Ice", "Ice ", "Crystals", "Oceans", "Ice Sheets"};
constexpr std::array<N, 21> kCompositions = {
    "None", "Nitrogen/Oxygen", "Carbon Dioxyde", "Nitrogen", "Chlorine", "Methane/Ammonia/Hydrogen",
    "Ammonia", "Methane", "Hydrogen Peroxyde/Nitrogen", "Exotic", "Carbon Dioxyde/Sulfur Dioxyde",
    "Nitrogen/Chlorine", "Nitric Acid/Carbon Dioxyde", "Hydrogen Peroxyde/Hydrogen Sulfide",
    "Nitrogen/Carbon Dioxyde", "Methane/Ammonia", "Chlorine/Carbon Dioxyde", "Chlorine/Disulfur Dichloride",
    "Nitrogen/Sulfuric Acid", "Hydrogen", "Methane/Water Vapor"};
// Codes 1 to 13 hold just the spectral letter, so letters repeat: 3 and 4 are both "F" and differ
// only through kLuminosityClasses. Later rows are whole names.
constexpr std::array<N, 22> kStarTypes = {
    "A", "M", "F", "F", "G", "K", "M", "M", "F", "M", "B", "M", "O", "", "Nebula", "Pulsar", "Black hole",
    "Quasar", "Ion storms", "Primary Star Characteristics", "Companion Star Characteristics", "Space Rift"};
// Parallel to the first 13 rows of kStarTypes. Each suffix starts with a space so that it can be
// appended directly to a letter or subclass digit.
constexpr std::array<N, 13> kLuminosityClasses = {" II", " III", " IV", " V", " V", " V", " V",
                                                  " VI", " VII", " Ib", " II", " Ia", " Ia"};
// The last three rows are placeholders carrying their own code number; CharacteristicsNamed checks
// that form, so a new name here also means moving characteristic::kLastNamed.
constexpr std::array<N, 40> kCharacteristics = {
    "Extreme Vulcanism", "Atmos. Contaminants", "Meteors Storms", "High Radiation Level", "Violent Storms",
    "Microbes", "Orbital Conjunction", "Rugged Terrain", "Retrograde Rotation", "Unstable Climate",
    "Orbital Eccentricity", "Unstable World", "Strong Magnetic Field", "Cloud Cover", "No Axial Tilt",
    "High Tides", "Tidal Lock", "Extreme Axial Tilt", "Int. Lifeforms", "Semi-Int. Lifeforms",
    "High Humidity", "Low Humidity", "Corrosive Atmosphere", "Insidious Atmosphere", "Twin World",
    "Roche World", "Climatic Vortex", "Alien artifacts", "Recent city ruins", "Remains of dead civ.",
    "Space cemetery", "Wonder of the galaxy", "Holy site", "Proto-organisms", "Primitive Lifeforms",
    "High population", "Terraformed", "u38", "u39", "u40"};
constexpr std::array<N, 5> kEnvironments = {"Land-dwelling", "Burrowing", "Amphibious", "Aquatic", "Flying"};
constexpr std::array<N, 9> kBiologies = {"Carbon", "Silicon non-crystalline", "Sulfur", "Exotic", "Liquid",
                                         "Silicon crystalline", "Metallic crystalline", "Gaseous", "Energy"};
constexpr std::array<N, 8> kDiets = {"Herbivore", "Omnivore", "Carnivore", "Special", "Parasite",
                                     "Solar Energy", "Thermal Energy", "No Feeding"};
constexpr std::array<N, 5> kReproductions = {"Asexual", "Hermaphroditic", "Two sexes", "Three sexes", "FMN"};
constexpr std::array<N, 4> kReproductionMethods = {"External budding", "Egg-laying", "Live-bearing",
                                                   "Parasitic"};
constexpr std::array<N, 27> kGovernments = {
    "Anarchy", "Tribalism", "Community", "Democracy", "Balkanization", "Monarchy", "Theocracy",
    "Corporation", "Oligarchy", "Technocracy", "Bureaucracy", "Dictatorship", "Republic", "Imperialism",
    "Matriarchy", "Ploutocracy", "Gerontocracy", "Aristocracy", "Meritocracy", "Stochastic", "Utopia",
    "Federation", "Syndicate", "Computer Oligarchy", "Gaming Oligarchy", "Subjugated colony", "Colony"};
constexpr std::array<N, 12> kBodyCovers = {"Soft-skinned", "Thick-skinned", "Furred", "Feathered",
                                           "Scaled", "Spiny", "Hard-shelled", "Stone-skinned",
                                           "Miscleanous", "Metallic", "Crystal-skinned", "Cellulose-skinned"};
constexpr std::array<N, 26> kAppearances = {
    "Humanoid", "Insectoid", "Reptilian", "Canine", "Feline", "Picthinine", "Ursoid", "Vegetal", "Mineral",
    "Avian", "Amphibian", "Animal", "Totally alien", "Centauroid", "Amoebic", "Serpentile", "Energetic",
    "Mechanoid", "Geometric", "Crustacean", "Arachnid", "Porcine", "Rodent", "Liquid", "Gaseous", "Radial"};
// Counted from 0, unlike most tables here: "None" is code 0 and "Pseudopods" code 7. Its NameTable
// and its compile-time check both pass base 0.
constexpr std::array<N, 8> kLimbs = {"None", "Wings", "Fins", "Legs", "Dual-purpose arm/legs", "Arms",
                                     "Tentacles", "Pseudopods"};
constexpr std::array<N, 96> kAbilities = {
    "Acute hearing", "Poor hearing", "Acute smell", "Acute vision", "Poor vision", "Ambidextrous",
    "Chameleon skin", "Cold sensitivity", "Cold tolerance", "Color blind", "Heat sensitivity",
    "Heat tolerance", "Infrared vision", "Night vision", "Poison", "Radiation tolerance", "Fast healing",
    "Sonar", "Wall climbing", "Web spinning", "Nictating membrane", "Radio hearing", "Acid secretion",
    "Metamorphosis", "Electric blast", "Hypnotism", "Mimicry", "Dampen", "360 degrees vision", "Sonic beam",
    "Vampirism", "Slow motion", "Sealed system", "Clone", "Stretching", "Systemic antidote",
    "Mystical power", "Independent eyes", "Quick maturity", "Infertile", "Hive mind", "Bicephalous",
    "Regeneration", "Racial memory", "Universal digestion", "Pressure support", "Poloarized eyes",
    "Vulnerability to disease", "Cultural adaptability", "Field sense", "Cold blooded biology",
    "Winged Flight", "Water breathing", "Flight", "Charisma", "Spectrum vision", "Ultrasonic hearing",
    "Microscopic vision", "Blind", "Deafness", "Odious racial habit", "Merchant bonus skill",
    "Engineer bonus skill", "Pilot bonus skill", "Combat bonus skill", "Science bonus skill",
    "Water dependency", "Light sensitivity", "Involuntary dampen", "Sound sensitivity",
    "Disease tolerance", "Eidetic memory", "Language talent", "No sense of smell/taste",
    "Strange appearance", "Manual dexterity", "Perfect balance", "Foul odor", "Skin color change",
    "Dependency", "High fecundity", "Cybernetic enhancements", "Computer skill bonus", "Leap",
    "Vibration sense", "Toughness", "High gravity sensitivity", "Toxin intolerance", "Extra Heart",
    "Heavy sleeper", "Light sleeper", "Chemical communication", "Lightening calculator", "Time sense",
    "EM Imaging", "Ultrasonic communication"};
// Rows 1 to 16 are the general colours that BodyColourName accepts. Rows 17 to 19, "Hazel",
// "Blonde" and "Chestnut", are reached by the eye and hair functions, which replace certain flags
// with these codes.
constexpr std::array<N, 19> kColours = {"White", "Black", "Yellow", "Red",    "Gray",    "Blue",   "Green",
                                        "Brown", "Pink",  "Orange", "Crimson", "Violet", "Clear",  "Calico",
                                        "Silver", "Gold", "Hazel",  "Blonde",  "Chestnut"};
// "bp10" holds the place of code 10, so that "One color" stays at code 11.
constexpr std::array<N, 16> kBodyFeatures = {"Tail", "Trunk", "Horn(s)", "Antennas", "Fangs", "Claws",
                                             "Nippers", "Hooves", "Jelly bag", "bp10", "One color",
                                             "Two-tone", "Multi color", "Striped/Banded", "Spots",
                                             "Randomly motted"};
constexpr std::array<N, 14> kEyeFeatures = {"No eyes", "Single", "Three", "Four", "Multiple", "Large",
                                            "Double-lided", "Bulging", "Luminous", "Stalked", "Round pupil",
                                            "Slitted pupil", "No pupil", "Multi faceted"};
constexpr std::array<N, 8> kHairTypes = {"No hair", "Rare", "Bony crest", "Palps", "Crest", "Fur",
                                         "Feather", "Short"};
constexpr std::array<N, 11> kReligions = {"Animism", "Polytheism", "Dualism", "Monotheism", "Deism",
                                          "Pantheism", "Agnosticism", "Rational atheism",
                                          "Philosophical atheism", "Leader worship", "Multiple monotheism"};
constexpr std::array<N, 11> kColonyClasses = {"Agricultural", "High population", "Industrial", "Mining",
                                              "Fluid", "Recreational", "Capital", "Homeworld", "Settlement",
                                              "Military", "Research"};
constexpr std::array<N, 5> kStarports = {"Excellent", "Good", "Fair", "Primitive", "None"};
// "f12" to "f16" hold the places of codes 12 to 16 and keep the array at facility::kCount rows.
constexpr std::array<N, 16> kFacilities = {"Military Base", "Naval Base", "Prison Camp", "Exile Camp",
                                           "University", "Military Academy", "Arcology", "Orbital tower",
                                           "Ringworld", "Planet shield", "Space habitats", "f12", "f13",
                                           "f14", "f15", "f16"};
// Counted from 0, with "None" as code 0, so the 19 rows cover codes 0 to 18.
constexpr std::array<N, 19> kTradeGoods = {
    "None", "Agricultural resources", "Mineral resources", "Compounds", "Agroproducts", "Processed ores",
    "Processed compounds", "Weapons", "Consumables", "Pharmaceuticals", "Durable goods", "Hi-Tech goods",
    "Artforms", "Recordings", "Software", "Scientific datas", "Exotic natural resource",
    "Prototypes Mfd goods", "Uniques"};
constexpr std::array<N, 5> kRelations = {"War", "No intercourse", "Trade", "Alliance", "Unity"};

// Every name must fit its table's storage.
template <size_t K>
constexpr bool Fits(const std::array<N, K>& names, size_t capacity) {
    // Compares the length in characters without a terminator; a name exactly as long as the
    // capacity passes.
    for (auto n : names) {
        if (n.size() > capacity) return false;
    }
    return true;
}
// The limits repeat the capacities given in the TABLE rows further down, so a capacity changed
// there has to be changed here too.
static_assert(Fits(kPlanetTypes, 15) && Fits(kAtmospheres, 10) && Fits(kCompositions, 40) &&
              Fits(kStarTypes, 30) && Fits(kCharacteristics, 30) && Fits(kBiologies, 25) &&
              Fits(kAppearances, 30) && Fits(kAbilities, 30) && Fits(kTradeGoods, 30) && Fits(kColours, 15));

// Each table has one row per code of its vocabulary, in code order: the length and a few
// named rows are checked here, so a code added on one side only does not compile.
template <size_t K>
constexpr N At(const std::array<N, K>& names, int code, int base = 1) {
    // Used in constant expressions, where a code outside the array is a compile error and not a
    // bad read. Subtracting the base turns code 3 into index 2 for tables that start at 1.
    return names[static_cast<size_t>(code - base)];
}
// The size catches an added or missing row, and the named rows catch a shift in the middle that
// leaves the size unchanged.
static_assert(kPlanetTypes.size() == planet::kTypeCount && At(kPlanetTypes, planet::kGasGiant) == "Gas Giant" &&
              At(kPlanetTypes, planet::kTerran) == "Terran" && At(kPlanetTypes, planet::kRing) == "Ring" &&
              At(kPlanetTypes, planet::kBrownDwarf) == "Brown Dwarf" && At(kPlanetTypes, planet::kTundra) == "Tundra");
static_assert(kAtmospheres.size() == atmosphere::kClassCount && At(kAtmospheres, atmosphere::kDense) == "Dense" &&
              At(kAtmospheres, atmosphere::kVacuum) == "Vacuum");
static_assert(kWaterTypes.size() == water::kTypeCount && At(kWaterTypes, water::kOceans) == "Oceans" &&
              At(kWaterTypes, water::kIceSheets) == "Ice Sheets");
static_assert(kCompositions.size() == composition::kCount &&
              At(kCompositions, composition::kNitrogenOxygen) == "Nitrogen/Oxygen" &&
              At(kCompositions, composition::kNitrogenSulfuricAcid) == "Nitrogen/Sulfuric Acid" &&
              At(kCompositions, composition::kMethaneWaterVapor) == "Methane/Water Vapor");
// Tying the number of suffixes to star::kOIa makes that code the last one with a luminosity class;
// the rows after it in kStarTypes have none.
static_assert(kStarTypes.size() == star::kTypeCount && kLuminosityClasses.size() == star::kOIa &&
              At(kStarTypes, star::kGV) == "G" && At(kStarTypes, star::kOIa) == "O" &&
              At(kStarTypes, star::kNebula) == "Nebula" && At(kStarTypes, star::kSpaceRift) == "Space Rift");
// Named codes have their names, placeholders stay "uNN": a characteristic added on one side only
// does not compile.
constexpr bool Placeholder(N name, int code) {
    // Builds the two decimal digits by hand so that it can run at compile time: code 38 needs '3'
    // and '8', giving "u38". A code below 10 would need a leading zero, as in "u05".
    return name.size() == 3 && name[0] == 'u' && name[1] == '0' + code / 10 && name[2] == '0' + code % 10;
}
// The comparison fails in both directions: on a placeholder at or below kLastNamed, and on a real
// name above it.
constexpr bool CharacteristicsNamed() {
    for (int c = 1; c <= characteristic::kCount; ++c)
        if (Placeholder(At(kCharacteristics, c), c) != (c > characteristic::kLastNamed)) return false;
    return true;
}
static_assert(CharacteristicsNamed(), "names up to characteristic::kLastNamed, placeholders after it");
static_assert(kCharacteristics.size() == characteristic::kCount &&
              At(kCharacteristics, characteristic::kTidalLock) == "Tidal Lock" &&
              At(kCharacteristics, characteristic::kIntelligentLife) == "Int. Lifeforms" &&
              At(kCharacteristics, characteristic::kHighPopulation) == "High population" &&
              At(kCharacteristics, characteristic::kTerraformed) == "Terraformed");
static_assert(kEnvironments.size() == 5 && At(kEnvironments, environment::kFlying) == "Flying");
static_assert(kBiologies.size() == 9 && At(kBiologies, biology::kEnergy) == "Energy");
static_assert(kDiets.size() == 8 && At(kDiets, diet::kNoFeeding) == "No Feeding");
static_assert(kBodyCovers.size() == 12 && At(kBodyCovers, cover::kCelluloseSkinned) == "Cellulose-skinned");
static_assert(kAppearances.size() == 26 && At(kAppearances, appearance::kRadial) == "Radial");
// The explicit 0 overrides the default base of At, because limb codes start at 0.
static_assert(kLimbs.size() == 8 && At(kLimbs, limb::kPseudopods, 0) == "Pseudopods");
static_assert(kBodyFeatures.size() == body_feature::kCount && At(kBodyFeatures, body_feature::kJellyBag) == "Jelly bag" &&
              At(kBodyFeatures, body_feature::kOneColor) == "One color" &&
              At(kBodyFeatures, body_feature::kMotted) == "Randomly motted");
static_assert(kEyeFeatures.size() == eye_feature::kCount && At(kEyeFeatures, eye_feature::kNoEyes) == "No eyes" &&
              At(kEyeFeatures, eye_feature::kMultiFaceted) == "Multi faceted");
static_assert(kHairTypes.size() == hair::kTypeCount && At(kHairTypes, hair::kShort) == "Short");
static_assert(kFacilities.size() == facility::kCount && At(kFacilities, facility::kSpaceHabitats) == "Space habitats");
static_assert(kAbilities.size() == ability::kCount && At(kAbilities, ability::kSonar) == "Sonar" &&
              At(kAbilities, ability::kBlind) == "Blind" && At(kAbilities, ability::kFlight) == "Flight" &&
              At(kAbilities, ability::kUltrasonicCommunication) == "Ultrasonic communication");
static_assert(kGovernments.size() == government::kCount && At(kGovernments, government::kTheocracy) == "Theocracy" &&
              At(kGovernments, government::kGamingOligarchy) == "Gaming Oligarchy" &&
              At(kGovernments, government::kColony) == "Colony");
static_assert(kColonyClasses.size() == colony_class::kCount && At(kColonyClasses, colony_class::kHomeworld) == "Homeworld" &&
              At(kColonyClasses, colony_class::kResearch) == "Research");
static_assert(kReligions.size() == religion::kCount && At(kReligions, religion::kLeaderWorship) == "Leader worship");
static_assert(kStarports.size() == starport::kCount && At(kStarports, starport::kNone) == "None");
// Code 0 takes a row as well, so the size is the last code plus one: 18 + 1 = 19.
static_assert(kTradeGoods.size() == trade_good::kLast + 1 && At(kTradeGoods, trade_good::kHiTechGoods, 0) == "Hi-Tech goods" &&
              At(kTradeGoods, trade_good::kUniques, 0) == "Uniques");
static_assert(kRelations.size() == relation::kCount && At(kRelations, relation::kWar) == "War" &&
              At(kRelations, relation::kUnity) == "Unity");
// Pins both ends of the curiosity codes, 28 to 33, so that a row moved across either end does not
// compile.
static_assert(At(kCharacteristics, characteristic::kFirstCuriosity) == "Alien artifacts" &&
              At(kCharacteristics, characteristic::kLastCuriosity) == "Holy site");

// A band covers the values above the previous band's limit up to and including upTo. Lists must be
// in ascending order, because BandOf takes the first match.
struct Band {
    int upTo;
    N label;
};
// Covers 1 to 20 in steps of uneven width: 6 to 9 is "Very Poor", while "Excellent" is 20 alone.
constexpr std::array<Band, 6> kPsiBands = {{{5, "None"}, {9, "Very Poor"}, {13, "Poor"}, {16, "Fair"},
                                            {19, "Good"}, {20, "Excellent"}}};
// The labels start with a space so that they can follow a name directly. The two ends stand alone:
// 0 is " (N)" and 10 is " (H)".
constexpr std::array<Band, 5> kFaithBands = {{{0, " (N)"}, {2, " (P)"}, {6, " (F)"}, {9, " (G)"}, {10, " (H)"}}};
// Each label is padded to 11 characters, bracket included, so the numbers line up in a column.
// Bracketed adds the number and the closing bracket; the stability and crime lists use the same
// width.
constexpr std::array<Band, 5> kLawBands = {{{1, "No law    ["}, {3, "Low       ["}, {6, "Moderate  ["},
                                            {8, "High      ["}, {10, "Extreme   ["}}};
constexpr std::array<Band, 5> kStabilityBands = {{{1, "Revolt    ["}, {3, "Low       ["}, {6, "Moderate  ["},
                                                  {8, "High      ["}, {10, "Very high ["}}};
constexpr std::array<Band, 5> kCrimeBands = {{{1, "No crime  ["}, {3, "Low       ["}, {6, "Moderate  ["},
                                              {8, "High      ["}, {10, "Very high ["}}};

// Has no lower limit: a value below the scale would get the first label, which is why the callers
// test the range first. A value above the last limit gives an empty view.
template <size_t K>
N BandOf(const std::array<Band, K>& bands, int value) {
    for (const auto& b : bands) {
        if (value <= b.upTo) return b.label;
    }
    return {};
}

// For law, 7 is above the limit 6 and within 8, giving "High      [7]". Outside 1 to 10 no band
// applies and the number stands alone, so 0 gives "0".
template <size_t K>
std::string Bracketed(const std::array<Band, K>& bands, int value) {
    if (value < 1 || value > 10) return std::to_string(value);
    return std::string(BandOf(bands, value)) + std::to_string(value) + "]";
}
}  // namespace

// The arguments are the first code, the storage capacity, the width that NameOf pads to (0 for
// none) and the array. The base has to agree with the one used in the checks above.
#define TABLE(name, base, capacity, pad, array) const NameTable name{base, capacity, pad, array};
// The padding of 13 is the length of "Asteroid Belt", the longest planet type, so padded names
// line up. Atmospheres do the same with 9 for "Very thin", and appearances with 13 for "Totally
// alien".
TABLE(PlanetTypeNames, 1, 15, 13, kPlanetTypes)
TABLE(AtmosphereNames, 1, 10, 9, kAtmospheres)
TABLE(WaterTypeNames, 1, 15, 0, kWaterTypes)
TABLE(CompositionNames, 1, 40, 0, kCompositions)
TABLE(StarTypeNames, 1, 30, 0, kStarTypes)
TABLE(CharacteristicNames, 1, 30, 0, kCharacteristics)
TABLE(EnvironmentNames, 1, 15, 0, kEnvironments)
TABLE(BiologyNames, 1, 25, 0, kBiologies)
TABLE(DietNames, 1, 20, 0, kDiets)
TABLE(ReproductionNames, 1, 20, 0, kReproductions)
TABLE(ReproductionMethodNames, 1, 20, 0, kReproductionMethods)
TABLE(GovernmentNames, 1, 20, 0, kGovernments)
TABLE(BodyCoverNames, 1, 20, 0, kBodyCovers)
TABLE(AppearanceNames, 1, 30, 13, kAppearances)
TABLE(LimbNames, 0, 30, 0, kLimbs)
TABLE(AbilityNames, 1, 30, 0, kAbilities)
TABLE(ColourNames, 1, 15, 0, kColours)
TABLE(BodyFeatureNames, 1, 15, 0, kBodyFeatures)
TABLE(EyeFeatureNames, 1, 15, 0, kEyeFeatures)
TABLE(HairTypeNames, 1, 15, 0, kHairTypes)
TABLE(ReligionNames, 1, 30, 0, kReligions)
TABLE(ColonyClassNames, 1, 20, 0, kColonyClasses)
TABLE(StarportNames, 1, 10, 0, kStarports)
TABLE(FacilityNames, 1, 20, 0, kFacilities)
TABLE(TradeGoodsNames, 0, 30, 0, kTradeGoods)
TABLE(RelationNames, 1, 20, 0, kRelations)
#undef TABLE
// The short planet-type names are the same words, shown without padding.
const NameTable PlanetTypeShortNames{1, 15, 0, kPlanetTypes};

// Code 2 in PlanetTypeNames is index 1, "Rock", filled with 9 spaces to 13 characters;
// PlanetTypeShortNames gives plain "Rock". Code 0 there is index -1 and yields an empty string.
std::string NameOf(const NameTable& table, int code) {
    const int index = code - table.base;
    if (index < 0 || index >= static_cast<int>(table.names.size())) return {};
    std::string name(table.names[static_cast<size_t>(index)]);
    // The test has to come before the subtraction, which is unsigned: a name longer than padTo
    // would otherwise ask for an enormous number of spaces.
    if (name.size() < table.padTo) name.append(table.padTo - name.size(), ' ');
    return name;
}

// Takes the same star type codes as StarTypeNames. From 14 up there is no luminosity class and the
// view is empty, so appending it changes nothing. The view refers to string literals and stays
// valid for the whole run.
std::string_view LuminosityClassSuffix(int starType) {
    if (starType < 1 || starType > static_cast<int>(kLuminosityClasses.size())) return {};
    return kLuminosityClasses[static_cast<size_t>(starType - 1)];
}

// The subclass goes between letter and suffix: for a star that IsStellar accepts, type 5 with
// subclass 2 becomes "G" + "2" + " V", that is "G2 V". For other types the subclass is ignored and
// the name stands alone.
std::string StarText(int starType, int subclass) {
    std::string name = NameOf(StarTypeNames, starType);
    if (IsStellar(starType)) {
        name += std::to_string(subclass);
        name += LuminosityClassSuffix(starType);
    }
    return name;
}

// Width classes count from 1, so class 1 reads the first entry of BeltWidths; 0 and classes past
// the end give no value.
std::optional<double> BeltWidth(int widthClass) {
    if (widthClass < 1 || widthClass > static_cast<int>(BeltWidths.size())) return std::nullopt;
    return BeltWidths[static_cast<size_t>(widthClass - 1)];
}

// The code packs two digits: the tens digit picks a multiplier from PopulationScale, the units
// digit a factor within it. Code 23 gives (3 + 1) x PopulationScale[2] x 1000. Codes outside 0 to
// 69 have no value.
std::optional<int64_t> PopulationThousands(int code) {
    if (code < 0 || code >= 70) return std::nullopt;
    const int tens = code / 10;
    const int units = code % 10;
    // In the top decade the units digit counts tenths, so codes 60 to 69 run from 1.0 to 1.9 times
    // the multiplier instead of 1 to 10 times. Code 63 gives a factor of 1.3.
    const float mantissa = tens == 6 ? static_cast<float>(units) / 10.0f : static_cast<float>(units);
    const float multiplier = PopulationScale[static_cast<size_t>(tens)];
    // The product is formed in float and widened only for rounding. Float holds 24 significant
    // bits, so above 16,777,216 not every whole number is representable, and computing in a wider
    // type could change the results.
    return Round(static_cast<long double>((mantissa + 1.0f) * multiplier * 1000.0f));
}

// The value is already in thousands, so 999 is the last one shown as such and 12000 becomes "12
// millions". A code without a population gives an empty string.
std::string PopulationText(int code) {
    const auto g = PopulationThousands(code);
    if (!g) return {};
    if (*g <= 999) {
        std::string digits = std::to_string(*g);
        // Right-aligns the thousands to three characters, so 40 becomes " 40 thousands". The size
        // test keeps the unsigned subtraction from wrapping.
        if (digits.size() < 3) digits.insert(0, 3 - digits.size(), ' ');
        return digits + " thousands";
    }
    return std::to_string(Round(static_cast<long double>(*g) / 1000.0L)) + " millions";
}

// The lower test matters, since BandOf alone would label 0 or a negative power "None".
std::string PsiBand(int psiPower) {
    if (psiPower < 1 || psiPower > 20) return {};
    return std::string(BandOf(kPsiBands, psiPower));
}

// Here 0 is a valid rating with its own label, unlike psi power, where the scale starts at 1. A
// faith of 5 falls in the band up to 6 and gives " (F)".
std::string FaithBand(int faith) {
    if (faith < 0 || faith > 10) return {};
    return std::string(BandOf(kFaithBands, faith));
}

std::string LawText(int law) { return Bracketed(kLawBands, law); }
std::string StabilityText(int stability) { return Bracketed(kStabilityBands, stability); }
std::string CrimeText(int crime) { return Bracketed(kCrimeBands, crime); }

// The limit of 16 is below the table's 19 rows on purpose of range: it keeps "Hazel", "Blonde" and
// "Chestnut" from appearing as body colours.
std::string BodyColourName(int flag) {
    if (flag < 1 || flag > 16) return {};
    return NameOf(ColourNames, flag);
}

// Hair shares the body colour flags but words two of them differently: 3, "Yellow" on a body,
// reads "Blonde", and 8, "Brown", reads "Chestnut". Other flags, including those out of range,
// follow BodyColourName.
std::string HairColourName(int flag) {
    if (flag == 3) return NameOf(ColourNames, 18);
    if (flag == 8) return NameOf(ColourNames, 19);
    return BodyColourName(flag);
}

// Only flag 8 differs for eyes: "Brown" becomes "Hazel", while 3 stays "Yellow", unlike hair.
std::string EyeColourName(int flag) {
    if (flag == 8) return NameOf(ColourNames, 17);
    return BodyColourName(flag);
}
