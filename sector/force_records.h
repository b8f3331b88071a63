#pragma once
// The forces of a sector: the navies, ship classes, fleets, squadrons, garrisons and battles
// marchant raises and fights, seven files beside the civilisations. Like every record file of
// the set: no file header, fixed-size little-endian records, padding written as zero. The
// .frc record 0 carries the layout version and the record counts of the six others, so a
// reader can tell forces written together from a damaged set. docs/forces_files.md gives the
// byte layouts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ext {
inline constexpr const char* Frc = ".frc";
inline constexpr const char* Nvy = ".nvy";
inline constexpr const char* Shc = ".shc";
inline constexpr const char* Flt = ".flt";
inline constexpr const char* Sqd = ".sqd";
inline constexpr const char* Gar = ".gar";
inline constexpr const char* Btl = ".btl";
}  // namespace ext

// How a race stands towards its neighbours, which sets its war budget.
namespace posture {
enum Code : uint8_t { kFromContacts = 0, kPeace = 1, kTension = 2, kWar = 3 };
inline constexpr int kCount = 3;
}  // namespace posture

struct ForcesHeader {  // .frc, 44 bytes, one record
    static constexpr size_t kSize = 44;
    static constexpr const char* kExtension = ".frc";
    static constexpr uint32_t kMagic = 0x53435246;  // "FRCS"
    static constexpr uint16_t kCurrentVersion = 1;
    uint32_t magic = kMagic;
    uint16_t format_version = kCurrentVersion;
    uint8_t posture = posture::kFromContacts;  // the posture asked for; 0 = each race's own
    uint8_t flags = 0;                         // reserved
    uint64_t seed = 0;
    uint32_t navies = 0, classes = 0, fleets = 0, squadrons = 0, garrisons = 0, battles = 0;  // record counts
    uint16_t aggression_pct = 100;             // weight of militancy, percent
};

struct NavyRecord {  // .nvy, 48 bytes; record i is race i's forces
    static constexpr size_t kSize = 48;
    static constexpr const char* kExtension = ".nvy";
    uint32_t economy = 0;     // MCr a year
    uint32_t budget = 0;      // MCr a year for the forces
    uint32_t standing = 0;    // MCr, value of the forces at the present
    uint32_t losses = 0;      // MCr lost in the wars
    int32_t first_fleet = -1; // .flt record
    uint16_t fleets = 0;
    uint16_t classes = 0;
    int32_t first_class = -1; // .shc record
    uint32_t ships = 0;
    uint32_t troops = 0;      // ground forces, soldiers
    uint8_t posture = 0;      // posture::Code 1..3
    uint8_t quality = 0;      // 1..10
    uint8_t morale = 0;       // 1..10
    uint8_t max_jump = 0;     // parsecs
    uint32_t max_hull = 0;    // tons
    uint32_t defence = 0;     // system defence points at its worlds
};

// Flags of classes and fleets.
namespace force_flag {
inline constexpr uint8_t kLocked = 1;     // kept as it is when the rest is raised again
inline constexpr uint8_t kWaterHull = 2;  // class: hull flooded for an aquatic crew
inline constexpr uint8_t kHighG = 4;      // class: built for a heavy-world crew
}  // namespace force_flag

// Ship roles, in the order a navy's classes are listed.
namespace ship_role {
enum Code : uint8_t {
    kScout = 1, kEscort = 2, kDestroyer = 3, kCruiser = 4, kBattleship = 5, kDreadnought = 6,
    kTransport = 7, kDefenceBoat = 8,
};
inline constexpr int kCount = 8;
}  // namespace ship_role

struct ShipClassRecord {  // .shc, 48 bytes
    static constexpr size_t kSize = 48;
    static constexpr const char* kExtension = ".shc";
    uint16_t race = 0;
    uint8_t role = 0;         // ship_role::Code
    uint8_t flags = 0;        // force_flag
    uint32_t hull = 0;        // tons
    uint32_t cost = 0;        // tenths of MCr
    uint16_t crew = 0;
    uint8_t tech = 0;         // tech level it was built to
    uint8_t jump = 0;         // parsecs; 0 = no jump drive
    uint8_t thrust = 0;       // g
    uint8_t armour = 0;       // 0..15
    uint16_t weapons = 0;     // batteries
    uint16_t troops = 0;      // marines carried
    uint16_t strength = 0;    // combat value of one ship
    std::string name;         // up to 20 bytes
};

struct FleetRecord {  // .flt, 48 bytes
    static constexpr size_t kSize = 48;
    static constexpr const char* kExtension = ".flt";
    uint16_t race = 0;
    uint8_t flags = 0;          // force_flag::kLocked
    uint8_t quality = 0;        // 1..10
    int32_t base_colony = -1;   // .col record of its base
    int32_t system = -1;        // .sun record of its base
    int32_t first_squadron = -1;
    uint16_t squadrons = 0;
    uint16_t ships = 0;
    uint32_t strength = 0;      // combat value
    std::string name;           // up to 20 bytes
    uint8_t morale = 0;         // 1..10
};

struct SquadronRecord {  // .sqd, 12 bytes
    static constexpr size_t kSize = 12;
    static constexpr const char* kExtension = ".sqd";
    int32_t fleet = -1;       // .flt record
    int32_t ship_class = -1;  // .shc record
    uint16_t ships = 0;       // in service at the present
    uint16_t lost = 0;        // lost in the wars and not yet replaced
};

struct GarrisonRecord {  // .gar, 40 bytes; record i is colony i's
    static constexpr size_t kSize = 40;
    static constexpr const char* kExtension = ".gar";
    static constexpr uint16_t kIndependent = 65535;
    uint16_t owner = kIndependent;  // .aln record of the colony's allegiance
    uint8_t quality = 0;            // 1..10
    uint8_t morale = 0;             // 1..10
    uint32_t defence = 0;           // system defence points
    uint32_t infantry = 0, armour = 0, artillery = 0, marines = 0, militia = 0, psionic = 0;  // soldiers
    uint16_t defence_boats = 0;
    uint8_t flags = 0;              // garrison_flag
};
namespace garrison_flag {
inline constexpr uint8_t kShield = 1;     // planetary shield
inline constexpr uint8_t kFleetBase = 2;  // a fleet is based here
inline constexpr uint8_t kCaptured = 4;   // taken in a siege of the wars
}  // namespace garrison_flag

namespace battle_kind {
enum Code : uint8_t { kSpace = 1, kSiege = 2 };
}
namespace battle_outcome {
enum Code : uint8_t { kAttackerWon = 1, kDefenderWon = 2, kDrawn = 3 };
}

struct BattleRecord {  // .btl, 40 bytes
    static constexpr size_t kSize = 40;
    static constexpr const char* kExtension = ".btl";
    int32_t year = 0;          // years before the present, negative
    int32_t system = -1;       // .sun record
    int32_t colony = -1;       // .col record under siege or defended
    uint16_t attacker = 0, defender = 0;  // .aln records
    uint8_t kind = 0;          // battle_kind
    uint8_t outcome = 0;       // battle_outcome
    uint16_t war = 0;          // .con record of the war
    uint16_t attacker_ships = 0, defender_ships = 0;  // for a siege: troops in thousands
    uint16_t attacker_lost = 0, defender_lost = 0;
    uint32_t attacker_strength = 0, defender_strength = 0;
    uint8_t captured = 0;      // 1 when the colony was taken
};

// The header of a sector's forces when the seven files hang together: the header is whole,
// of this version, and every file holds the records it counts. Nothing for a sector without
// forces or with damaged ones; `problem` then says why ("" when there are none). Links inside
// the files are the reader's to check.
std::optional<ForcesHeader> ReadForcesHeader(const std::string& base, std::string* problem = nullptr);

void Encode(const ForcesHeader& r, uint8_t* out);
void Encode(const NavyRecord& r, uint8_t* out);
void Encode(const ShipClassRecord& r, uint8_t* out);
void Encode(const FleetRecord& r, uint8_t* out);
void Encode(const SquadronRecord& r, uint8_t* out);
void Encode(const GarrisonRecord& r, uint8_t* out);
void Encode(const BattleRecord& r, uint8_t* out);

void Decode(const uint8_t* in, ForcesHeader& r);
void Decode(const uint8_t* in, NavyRecord& r);
void Decode(const uint8_t* in, ShipClassRecord& r);
void Decode(const uint8_t* in, FleetRecord& r);
void Decode(const uint8_t* in, SquadronRecord& r);
void Decode(const uint8_t* in, GarrisonRecord& r);
void Decode(const uint8_t* in, BattleRecord& r);
