#pragma once
// The codes the records store, named once for every program: the rules test these names, the
// name tables in sector/tables.cpp are checked against them, and nothing else spells a code out.
#include <array>
#include <cstdint>

#include "common/bits.h"

// planet_type and moon_type.
namespace planet {
enum Type : uint8_t {
    kIceBall = 1, kRock = 2, kGasGiant = 3, kHotHouse = 4, kFailedCore = 5, kAsteroidBelt = 6,
    kChunk = 7, kArid = 8, kSteppe = 9, kTerran = 10, kJungle = 11, kOcean = 12, kDesert = 13,
    kGlacier = 14, kNickelIron = 15, kStony = 16, kCarbonaceous = 17, kIcy = 18, kRing = 19,
    kBrownDwarf = 20, kPostGarden = 21, kPreGarden = 22, kTundra = 23,
};
inline constexpr int kTypeCount = 23;

// Flags of a planet's flags byte (bit numbers 1..8).
inline constexpr int kGiantBit = 1;
inline constexpr int kDayLockedBit = 2;
inline constexpr int kTaintedBit = 3;
inline constexpr int kColonyBit = 4;
}  // namespace planet

namespace moon {
// Flags of a moon's flags byte; bits 3 and 4 mean what they mean on a planet.
inline constexpr int kIcyBodyBit = 1;
inline constexpr int kTaintedBit = planet::kTaintedBit;
inline constexpr int kColonyBit = planet::kColonyBit;
}  // namespace moon

// Gas giants and brown dwarfs: no surface, no hydrosphere, swings shown as "NA".
constexpr bool IsGasBody(int type) { return type == planet::kGasGiant || type == planet::kBrownDwarf; }
// Belts and rings carry a width class in their diameter field.
constexpr bool IsBeltOrRing(int type) { return type >= planet::kNickelIron && type <= planet::kRing; }
// The four belt kinds, rings excluded.
constexpr bool IsBelt(int type) { return type >= planet::kNickelIron && type <= planet::kIcy; }
constexpr bool IsRing(int type) { return type == planet::kRing; }
constexpr bool IsPlanetType(int type) { return type >= 1 && type <= planet::kTypeCount; }

// atmosphere: density class.
namespace atmosphere {
enum Class : uint8_t { kMassive = 1, kDense = 2, kStandard = 3, kThin = 4, kVeryThin = 5, kVacuum = 6 };
inline constexpr int kClassCount = 6;
}  // namespace atmosphere

// atmosphere_comp.
namespace composition {
enum Code : uint8_t {
    kNone = 1, kNitrogenOxygen = 2, kCarbonDioxide = 3, kNitrogen = 4, kChlorine = 5,
    kMethaneAmmoniaHydrogen = 6, kAmmonia = 7, kMethane = 8, kPeroxideNitrogen = 9, kExotic = 10,
    kCarbonSulfurDioxide = 11, kNitrogenChlorine = 12, kNitricAcidCarbonDioxide = 13,
    kPeroxideHydrogenSulfide = 14, kNitrogenCarbonDioxide = 15, kMethaneAmmonia = 16,
    kChlorineCarbonDioxide = 17, kChlorineDisulfurDichloride = 18, kNitrogenSulfuricAcid = 19,
    kHydrogen = 20, kMethaneWaterVapor = 21,
};
inline constexpr int kCount = 21;
}  // namespace composition

// Anything but none or nitrogen/oxygen: water under it is qualified as tainted.
constexpr bool IsForeignAir(int comp) { return comp > composition::kNitrogenOxygen; }

// water_type.
namespace water {
enum Type : uint8_t { kNone = 1, kRareIce = 2, kIce = 3, kCrystals = 4, kOceans = 5, kIceSheets = 6 };
inline constexpr int kTypeCount = 6;
}  // namespace water

// star_type; 0 marks an absent star.
namespace star {
enum Type : uint8_t {
    kAbsent = 0,
    kAII = 1, kMIII = 2, kFIV = 3, kFV = 4, kGV = 5, kKV = 6, kMV = 7, kMVI = 8, kFVII = 9, kMIb = 10,
    kBII = 11, kMIa = 12, kOIa = 13, kUnnamed = 14, kNebula = 15, kPulsar = 16, kBlackHole = 17,
    kQuasar = 18, kIonStorms = 19, kPrimaryCharacteristics = 20, kCompanionCharacteristics = 21,
    kSpaceRift = 22,
};
inline constexpr int kTypeCount = 22;
}  // namespace star

// Real stars (codes 1..13) have a spectral subclass and a luminosity class.
constexpr bool IsStellar(int type) { return type >= star::kAII && type <= star::kOIa; }
// What a star chart draws as a point of light: the real stars and the collapsed ones.
constexpr bool IsStarLike(int type) { return IsStellar(type) || type == star::kPulsar || type == star::kBlackHole; }
// Nebulae and the stranger objects have no age.
constexpr bool HasAge(int type) { return type < star::kPulsar; }

// characteristics: flags 1..40 of a planet.
namespace characteristic {
enum Code : uint8_t {
    kExtremeVulcanism = 1, kAtmosContaminants = 2, kMeteorStorms = 3, kHighRadiation = 4,
    kViolentStorms = 5, kMicrobes = 6, kOrbitalConjunction = 7, kRuggedTerrain = 8,
    kRetrogradeRotation = 9, kUnstableClimate = 10, kOrbitalEccentricity = 11, kUnstableWorld = 12,
    kStrongMagneticField = 13, kCloudCover = 14, kNoAxialTilt = 15, kHighTides = 16, kTidalLock = 17,
    kExtremeAxialTilt = 18, kIntelligentLife = 19, kSemiIntelligentLife = 20, kHighHumidity = 21,
    kLowHumidity = 22, kCorrosiveAtmosphere = 23, kInsidiousAtmosphere = 24, kTwinWorld = 25,
    kRocheWorld = 26, kClimaticVortex = 27, kAlienArtifacts = 28, kRecentCityRuins = 29,
    kDeadCivilisation = 30, kSpaceCemetery = 31, kWonderOfTheGalaxy = 32, kHolySite = 33,
    kProtoOrganisms = 34, kPrimitiveLife = 35, kHighPopulation = 36, kTerraformed = 37,
};
inline constexpr int kCount = 40;
// Codes after the last named one are placeholders ("u38" ...) until a characteristic takes them.
inline constexpr int kLastNamed = kTerraformed;
// The set is stored as whole bytes: 40 flags fill 5. A 41st flag changes the record format.
inline constexpr int kSetBytes = (kCount + 7) / 8;
// Traces of other peoples (artifacts .. holy site): worlds that draw researchers.
inline constexpr int kFirstCuriosity = kAlienArtifacts;
inline constexpr int kLastCuriosity = kHolySite;
}  // namespace characteristic

// A planet's characteristics flag set.
using CharacteristicSet = std::array<uint8_t, characteristic::kSetBytes>;

// A planet carries a native race; its alien_id names it.
inline bool HasNativeRace(const CharacteristicSet& characteristics) {
    return TestFlag(characteristics, characteristic::kIntelligentLife);
}
// A planet or moon has a colony on it (flags byte).
inline bool HasColony(uint8_t flags) { return TestBit(flags, planet::kColonyBit); }

// world_kind of a colony: the file its world_id points into.
namespace world_kind {
enum Code : uint8_t { kPlanet = 1, kMoon = 2 };
}  // namespace world_kind

// colony_type.
namespace colony_class {
enum Code : uint8_t {
    kAgricultural = 1, kHighPopulation = 2, kIndustrial = 3, kMining = 4, kFluid = 5, kRecreational = 6,
    kCapital = 7, kHomeworld = 8, kSettlement = 9, kMilitary = 10, kResearch = 11,
};
inline constexpr int kCount = 11;
}  // namespace colony_class

// starport of a colony: 1 is the best.
namespace starport {
enum Code : uint8_t { kExcellent = 1, kGood = 2, kFair = 3, kPrimitive = 4, kNone = 5 };
inline constexpr int kCount = 5;
}  // namespace starport

// export_good and import_good of a colony; the table starts at 0.
namespace trade_good {
enum Code : uint8_t {
    kNone = 0, kAgriculturalResources = 1, kMineralResources = 2, kCompounds = 3, kAgroproducts = 4,
    kProcessedOres = 5, kProcessedCompounds = 6, kWeapons = 7, kConsumables = 8, kPharmaceuticals = 9,
    kDurableGoods = 10, kHiTechGoods = 11, kArtforms = 12, kRecordings = 13, kSoftware = 14,
    kScientificData = 15, kExoticResource = 16, kPrototypes = 17, kUniques = 18,
};
inline constexpr int kLast = 18;
}  // namespace trade_good

// relation of a contact between two races.
namespace relation {
enum Code : uint8_t { kWar = 1, kNoIntercourse = 2, kTrade = 3, kAlliance = 4, kUnity = 5 };
inline constexpr int kCount = 5;
}  // namespace relation
// Races on trading terms or better.
constexpr bool IsFriendly(int code) { return code >= relation::kTrade; }

// facilities: flags 1..16 of a colony.
namespace facility {
enum Code : uint8_t {
    kMilitaryBase = 1, kNavalBase = 2, kPrisonCamp = 3, kExileCamp = 4, kUniversity = 5,
    kMilitaryAcademy = 6, kArcology = 7, kOrbitalTower = 8, kRingworld = 9, kPlanetShield = 10,
    kSpaceHabitats = 11,
};
inline constexpr int kCount = 16;  // 12..16 are placeholders
}  // namespace facility

// body_features: flags 1..16 of a race; 11..16 are the colouring pattern.
namespace body_feature {
enum Code : uint8_t {
    kTail = 1, kTrunk = 2, kHorns = 3, kAntennas = 4, kFangs = 5, kClaws = 6, kNippers = 7, kHooves = 8,
    kJellyBag = 9, kOneColor = 11, kTwoTone = 12, kMultiColor = 13, kStriped = 14, kSpots = 15,
    kMotted = 16,
};
inline constexpr int kCount = 16;
}  // namespace body_feature

// eye_features: flags 1..14.
namespace eye_feature {
enum Code : uint8_t {
    kNoEyes = 1, kSingle = 2, kThree = 3, kFour = 4, kMultiple = 5, kLarge = 6, kDoubleLided = 7,
    kBulging = 8, kLuminous = 9, kStalked = 10, kRoundPupil = 11, kSlittedPupil = 12, kNoPupil = 13,
    kMultiFaceted = 14,
};
inline constexpr int kCount = 14;
}  // namespace eye_feature

// hair.
namespace hair {
enum Type : uint8_t {
    kNoHair = 1, kRare = 2, kBonyCrest = 3, kPalps = 4, kCrest = 5, kFur = 6, kFeather = 7, kShort = 8,
};
inline constexpr int kTypeCount = 8;
}  // namespace hair

// Race records.
namespace environment {
inline constexpr uint8_t kLandDwelling = 1;
inline constexpr uint8_t kBurrowing = 2;
inline constexpr uint8_t kAmphibious = 3;
inline constexpr uint8_t kAquatic = 4;
inline constexpr uint8_t kFlying = 5;
}  // namespace environment

namespace biology {
inline constexpr uint8_t kCarbon = 1;
inline constexpr uint8_t kSilicon = 2;  // non-crystalline
inline constexpr uint8_t kSulfur = 3;
inline constexpr uint8_t kExotic = 4;
inline constexpr uint8_t kLiquid = 5;
inline constexpr uint8_t kSiliconCrystalline = 6;
inline constexpr uint8_t kMetallicCrystalline = 7;
inline constexpr uint8_t kGaseous = 8;
inline constexpr uint8_t kEnergy = 9;
}  // namespace biology

namespace cover {
inline constexpr uint8_t kSoftSkinned = 1;
inline constexpr uint8_t kThickSkinned = 2;
inline constexpr uint8_t kFurred = 3;
inline constexpr uint8_t kFeathered = 4;
inline constexpr uint8_t kScaled = 5;
inline constexpr uint8_t kSpiny = 6;
inline constexpr uint8_t kHardShelled = 7;
inline constexpr uint8_t kStoneSkinned = 8;
inline constexpr uint8_t kMiscleanous = 9;
inline constexpr uint8_t kMetallic = 10;
inline constexpr uint8_t kCrystalSkinned = 11;
inline constexpr uint8_t kCelluloseSkinned = 12;
}  // namespace cover

namespace appearance {
inline constexpr uint8_t kHumanoid = 1;
inline constexpr uint8_t kInsectoid = 2;
inline constexpr uint8_t kReptilian = 3;
inline constexpr uint8_t kCanine = 4;
inline constexpr uint8_t kFeline = 5;
inline constexpr uint8_t kPicthinine = 6;
inline constexpr uint8_t kUrsoid = 7;
inline constexpr uint8_t kVegetal = 8;
inline constexpr uint8_t kMineral = 9;
inline constexpr uint8_t kAvian = 10;
inline constexpr uint8_t kAmphibian = 11;
inline constexpr uint8_t kAnimal = 12;
inline constexpr uint8_t kTotallyAlien = 13;
inline constexpr uint8_t kCentauroid = 14;
inline constexpr uint8_t kAmoebic = 15;
inline constexpr uint8_t kSerpentile = 16;
inline constexpr uint8_t kEnergetic = 17;
inline constexpr uint8_t kMechanoid = 18;
inline constexpr uint8_t kGeometric = 19;
inline constexpr uint8_t kCrustacean = 20;
inline constexpr uint8_t kArachnid = 21;
inline constexpr uint8_t kPorcine = 22;
inline constexpr uint8_t kRodent = 23;
inline constexpr uint8_t kLiquid = 24;
inline constexpr uint8_t kGaseous = 25;
inline constexpr uint8_t kRadial = 26;
}  // namespace appearance

namespace diet {
inline constexpr uint8_t kHerbivore = 1;
inline constexpr uint8_t kOmnivore = 2;
inline constexpr uint8_t kCarnivore = 3;
inline constexpr uint8_t kSpecial = 4;
inline constexpr uint8_t kParasite = 5;
inline constexpr uint8_t kSolarEnergy = 6;
inline constexpr uint8_t kThermalEnergy = 7;
inline constexpr uint8_t kNoFeeding = 8;
}  // namespace diet

namespace limb {  // 0-based limb table
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kWings = 1;
inline constexpr uint8_t kFins = 2;
inline constexpr uint8_t kLegs = 3;
inline constexpr uint8_t kDualPurpose = 4;
inline constexpr uint8_t kArms = 5;
inline constexpr uint8_t kTentacles = 6;
inline constexpr uint8_t kPseudopods = 7;
}  // namespace limb

namespace religion {
enum Code : uint8_t {
    kAnimism = 1, kPolytheism = 2, kDualism = 3, kMonotheism = 4, kDeism = 5, kPantheism = 6,
    kAgnosticism = 7, kRationalAtheism = 8, kPhilosophicalAtheism = 9, kLeaderWorship = 10,
    kMultipleMonotheism = 11,
};
inline constexpr int kCount = 11;
}  // namespace religion

namespace reproduction_method {
inline constexpr uint8_t kEggLaying = 2;
inline constexpr uint8_t kLiveBearing = 3;
}  // namespace reproduction_method

// government of a race or a colony.
namespace government {
enum Code : uint8_t {
    kAnarchy = 1, kTribalism = 2, kCommunity = 3, kDemocracy = 4, kBalkanization = 5, kMonarchy = 6,
    kTheocracy = 7, kCorporation = 8, kOligarchy = 9, kTechnocracy = 10, kBureaucracy = 11,
    kDictatorship = 12, kRepublic = 13, kImperialism = 14, kMatriarchy = 15, kPloutocracy = 16,
    kGerontocracy = 17, kAristocracy = 18, kMeritocracy = 19, kStochastic = 20, kUtopia = 21,
    kFederation = 22, kSyndicate = 23, kComputerOligarchy = 24, kGamingOligarchy = 25,
    kSubjugatedColony = 26, kColony = 27,
};
inline constexpr int kCount = 27;
// The last government a people gives itself; the two after it are imposed on colonies.
inline constexpr int kLastOwn = kGamingOligarchy;
}  // namespace government
constexpr bool IsOwnGovernment(int code) { return code >= 1 && code <= government::kLastOwn; }

// abilities: flags 1..96 of a race.
namespace ability {
enum Code : uint8_t {
    kAcuteHearing = 1, kPoorHearing = 2, kAcuteSmell = 3, kAcuteVision = 4, kPoorVision = 5,
    kAmbidextrous = 6, kChameleonSkin = 7, kColdSensitivity = 8, kColdTolerance = 9, kColorBlind = 10,
    kHeatSensitivity = 11, kHeatTolerance = 12, kInfraredVision = 13, kNightVision = 14, kPoison = 15,
    kRadiationTolerance = 16, kFastHealing = 17, kSonar = 18, kWallClimbing = 19, kWebSpinning = 20,
    kNictatingMembrane = 21, kRadioHearing = 22, kAcidSecretion = 23, kMetamorphosis = 24,
    kElectricBlast = 25, kHypnotism = 26, kMimicry = 27, kDampen = 28, kAllRoundVision = 29,
    kSonicBeam = 30, kVampirism = 31, kSlowMotion = 32, kSealedSystem = 33, kClone = 34,
    kStretching = 35, kSystemicAntidote = 36, kMysticalPower = 37, kIndependentEyes = 38,
    kQuickMaturity = 39, kInfertile = 40, kHiveMind = 41, kBicephalous = 42, kRegeneration = 43,
    kRacialMemory = 44, kUniversalDigestion = 45, kPressureSupport = 46, kPolarizedEyes = 47,
    kDiseaseVulnerability = 48, kCulturalAdaptability = 49, kFieldSense = 50, kColdBlooded = 51,
    kWingedFlight = 52, kWaterBreathing = 53, kFlight = 54, kCharisma = 55, kSpectrumVision = 56,
    kUltrasonicHearing = 57, kMicroscopicVision = 58, kBlind = 59, kDeafness = 60, kOdiousHabit = 61,
    kMerchantBonus = 62, kEngineerBonus = 63, kPilotBonus = 64, kCombatBonus = 65, kScienceBonus = 66,
    kWaterDependency = 67, kLightSensitivity = 68, kInvoluntaryDampen = 69, kSoundSensitivity = 70,
    kDiseaseTolerance = 71, kEideticMemory = 72, kLanguageTalent = 73, kNoSmellTaste = 74,
    kStrangeAppearance = 75, kManualDexterity = 76, kPerfectBalance = 77, kFoulOdor = 78,
    kSkinColorChange = 79, kDependency = 80, kHighFecundity = 81, kCybernetics = 82, kComputerBonus = 83,
    kLeap = 84, kVibrationSense = 85, kToughness = 86, kHighGravitySensitivity = 87,
    kToxinIntolerance = 88, kExtraHeart = 89, kHeavySleeper = 90, kLightSleeper = 91,
    kChemicalCommunication = 92, kLighteningCalculator = 93, kTimeSense = 94, kEmImaging = 95,
    kUltrasonicCommunication = 96,
};
inline constexpr int kCount = 96;
// The draw skips these four: they follow from the body plan alone.
inline constexpr int kFirstBodyPlan = kColdBlooded;
inline constexpr int kLastBodyPlan = kFlight;
}  // namespace ability

// Rule sets the logs can be written for.
namespace game_system {
enum Code : uint8_t { kStandard = 0, kAlternity = 1, kBattlelords = 2, kGurps = 3, kSpaceMaster = 4, kFuzion = 5 };
inline constexpr int kCount = 6;
}  // namespace game_system

// Physical thresholds the rules and the displays share.
inline constexpr float kCrushingPressure = 900.0f;  // atm; shown as "Very High"
inline constexpr float kBrownDwarfMass = 3180.0f;   // Earth masses; heavier giants are brown dwarfs
