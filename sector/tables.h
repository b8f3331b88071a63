#pragma once
// Names of every code stored in the records, the numeric tables and the display bands.
// A code outside a table yields an empty name, never a crash.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct NameTable {
    int base;          // code of the first entry (0 or 1)
    size_t capacity;   // longest name the table's storage allows
    size_t padTo;      // names are shown padded with blanks to this length (0 = not padded)
    std::span<const std::string_view> names;
};

// The name of code in table, padded where the table is; "" outside the table.
std::string NameOf(const NameTable& table, int code);
// Highest code the table names.
inline int LastCode(const NameTable& table) { return table.base + static_cast<int>(table.names.size()) - 1; }

extern const NameTable PlanetTypeNames;       // 1..23, padded to 13
extern const NameTable PlanetTypeShortNames;  // 1..23
extern const NameTable AtmosphereNames;       // 1..6, padded to 9
extern const NameTable WaterTypeNames;        // 1..6
extern const NameTable CompositionNames;      // 1..21
extern const NameTable StarTypeNames;         // 1..22
extern const NameTable CharacteristicNames;   // 1..40
extern const NameTable EnvironmentNames;      // 1..5
extern const NameTable BiologyNames;          // 1..9
extern const NameTable DietNames;             // 1..8
extern const NameTable ReproductionNames;     // 1..5
extern const NameTable ReproductionMethodNames;  // 1..4
extern const NameTable GovernmentNames;       // 1..27
extern const NameTable BodyCoverNames;        // 1..12
extern const NameTable AppearanceNames;       // 1..26, padded to 13
extern const NameTable LimbNames;             // 0..7
extern const NameTable AbilityNames;          // 1..96
extern const NameTable ColourNames;           // 1..19
extern const NameTable BodyFeatureNames;      // 1..16
extern const NameTable EyeFeatureNames;       // 1..14
extern const NameTable HairTypeNames;         // 1..8
extern const NameTable ReligionNames;         // 1..11
extern const NameTable ColonyClassNames;      // 1..11
extern const NameTable StarportNames;         // 1..5
extern const NameTable FacilityNames;         // 1..16
extern const NameTable TradeGoodsNames;       // 0..18
extern const NameTable RelationNames;         // 1..5

// " V", " Ia" ... for star codes 1..13; "" otherwise.
std::string_view LuminosityClassSuffix(int starType);
// "G2 V" for codes 1..13; the name alone from 14 on; "" for 0 or unknown codes.
std::string StarText(int starType, int subclass);

// Width in A.U. of a belt or ring of width class 1..11.
inline constexpr std::array<double, 11> BeltWidths = {0.01, 0.05, 0.1, 0.1, 0.5, 0.5, 1.0, 1.5, 2.0, 5.0, 10.0};
std::optional<double> BeltWidth(int widthClass);

// Multipliers of the colony population code by its tens digit 0..6.
inline constexpr std::array<float, 7> PopulationScale = {0.01f, 0.1f, 1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f};
// Population in thousands of a colony population code; nullopt for codes of 70 and above.
std::optional<int64_t> PopulationThousands(int code);
// "600 millions", " 60 thousands"; "" outside the scale.
std::string PopulationText(int code);

// Display bands.
std::string PsiBand(int psiPower);        // "" for 0 and above 20
std::string FaithBand(int faith);         // " (N)" ... " (H)"; "" outside 0..10
std::string LawText(int law);             // "Moderate  [5]"; the bare number outside 1..10
std::string StabilityText(int stability);
std::string CrimeText(int crime);

// Colour flag names as each set is shown: hair 3 "Blonde", 8 "Chestnut"; eyes 8 "Hazel".
std::string BodyColourName(int flag);
std::string HairColourName(int flag);
std::string EyeColourName(int flag);
