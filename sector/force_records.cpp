/*
 * Turns the seven forces records into bytes and back, and checks that a sector's forces files
 * belong together. Each record has one template listing offset and field, and FORCE_CODEC runs it
 * with ToBytes for Encode and with FromBytes for Decode. ReadForcesHeader decodes the header file
 * first and trusts its counts only after magic and version have passed, then holds them against
 * the six other files. It reads none of the records in those six.
 */
#include "sector/force_records.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "sector/byte_io.h"
#include "sector/record_file.h"

using namespace byteio;

namespace {

// One field list per record, walked by both directions, so encoding and decoding cannot
// disagree on an offset.
struct ToBytes {
    uint8_t* out;
    template <typename T>
    void operator()(size_t offset, const T& value) const { Put(out, offset, value); }
    void text(size_t offset, size_t chars, const std::string& value) const { PutString(out, offset, chars, value); }
};

// Get is instantiated with the field's own type, so changing the type of a struct member also
// changes how its bytes are read from existing files.
struct FromBytes {
    const uint8_t* in;
    template <typename T>
    void operator()(size_t offset, T& value) const { value = Get<T>(in, offset); }
    void text(size_t offset, size_t chars, std::string& value) const { value = GetString(in, offset, chars); }
};

// R is deduced as const ForcesHeader when encoding and as plain ForcesHeader when decoding, which
// lets one list serve both. The last field fills bytes 40 and 41, leaving 42 and 43 of the 44 as
// padding.
template <typename Io, typename R>
void HeaderFields(const Io& io, R& r) {
    io(0, r.magic);
    io(4, r.format_version);
    io(6, r.posture);
    io(7, r.flags);
    io(8, r.seed);
    io(16, r.navies);
    io(20, r.classes);
    io(24, r.fleets);
    io(28, r.squadrons);
    io(32, r.garrisons);
    io(36, r.battles);
    io(40, r.aggression_pct);
}

template <typename Io, typename R>
void NavyFields(const Io& io, R& r) {
    io(0, r.economy);
    io(4, r.budget);
    io(8, r.standing);
    io(12, r.losses);
    io(16, r.first_fleet);
    io(20, r.fleets);
    io(22, r.classes);
    io(24, r.first_class);
    io(28, r.ships);
    io(32, r.troops);
    io(36, r.posture);
    io(37, r.quality);
    io(38, r.morale);
    io(39, r.max_jump);
    io(40, r.max_hull);
    io(44, r.defence);
}

// The name takes bytes 24 to 43, so 44 to 47 are padding within the 48-byte record.
template <typename Io, typename R>
void ShipClassFields(const Io& io, R& r) {
    io(0, r.race);
    io(2, r.role);
    io(3, r.flags);
    io(4, r.hull);
    io(8, r.cost);
    io(12, r.crew);
    io(14, r.tech);
    io(15, r.jump);
    io(16, r.thrust);
    io(17, r.armour);
    io(18, r.weapons);
    io(20, r.troops);
    io(22, r.strength);
    io.text(24, 20, r.name);
}

template <typename Io, typename R>
void FleetFields(const Io& io, R& r) {
    io(0, r.race);
    io(2, r.flags);
    io(3, r.quality);
    io(4, r.base_colony);
    io(8, r.system);
    io(12, r.first_squadron);
    io(16, r.squadrons);
    io(18, r.ships);
    io(20, r.strength);
    io.text(24, 20, r.name);
    io(45, r.morale);
}

template <typename Io, typename R>
void SquadronFields(const Io& io, R& r) {
    io(0, r.fleet);
    io(4, r.ship_class);
    io(8, r.ships);
    io(10, r.lost);
}

// The flags byte at 34 is the last one used; 35 to 39 stay zero up to the 40-byte size.
template <typename Io, typename R>
void GarrisonFields(const Io& io, R& r) {
    io(0, r.owner);
    io(2, r.quality);
    io(3, r.morale);
    io(4, r.defence);
    io(8, r.infantry);
    io(12, r.armour);
    io(16, r.artillery);
    io(20, r.marines);
    io(24, r.militia);
    io(28, r.psionic);
    io(32, r.defence_boats);
    io(34, r.flags);
}

template <typename Io, typename R>
void BattleFields(const Io& io, R& r) {
    io(0, r.year);
    io(4, r.system);
    io(8, r.colony);
    io(12, r.attacker);
    io(14, r.defender);
    io(16, r.kind);
    io(17, r.outcome);
    io(18, r.war);
    io(20, r.attacker_ships);
    io(22, r.defender_ships);
    io(24, r.attacker_lost);
    io(26, r.defender_lost);
    io(28, r.attacker_strength);
    io(32, r.defender_strength);
    io(36, r.captured);
}

}  // namespace

// Encode clears the whole record before the fields go in, because the lists skip padding and out
// may hold old bytes. Both buffers must have room for Record::kSize bytes, and a field added to a
// list must end within that size.
#define FORCE_CODEC(Record, Fields)                                   \
    void Encode(const Record& r, uint8_t* out) {                      \
        std::memset(out, 0, Record::kSize);                           \
        Fields(ToBytes{out}, r);                                      \
    }                                                                 \
    void Decode(const uint8_t* in, Record& r) { Fields(FromBytes{in}, r); }

FORCE_CODEC(ForcesHeader, HeaderFields)
FORCE_CODEC(NavyRecord, NavyFields)
FORCE_CODEC(ShipClassRecord, ShipClassFields)
FORCE_CODEC(FleetRecord, FleetFields)
FORCE_CODEC(SquadronRecord, SquadronFields)
FORCE_CODEC(GarrisonRecord, GarrisonFields)
FORCE_CODEC(BattleRecord, BattleFields)

#undef FORCE_CODEC

std::optional<ForcesHeader> ReadForcesHeader(const std::string& base, std::string* problem) {
    // An empty reason means there are no forces at all, which callers can tell apart from damage
    // by the text in problem.
    auto fail = [&](const char* why) -> std::optional<ForcesHeader> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (!std::filesystem::exists(base + ext::Frc)) return fail("");
    const std::vector<ForcesHeader> headers = ReadAll<ForcesHeader>(base + ext::Frc);
    if (headers.size() != 1 || headers[0].magic != ForcesHeader::kMagic) return fail("the forces header is damaged");
    const ForcesHeader& h = headers[0];
    // Tested before the counts are used, since another version may lay them out differently.
    if (h.format_version != ForcesHeader::kCurrentVersion) return fail("the forces files are of another version");
    const struct {
        const char* extension;
        size_t size;
        uint32_t count;
    } files[] = {{ext::Nvy, NavyRecord::kSize, h.navies},         {ext::Shc, ShipClassRecord::kSize, h.classes},
                 {ext::Flt, FleetRecord::kSize, h.fleets},        {ext::Sqd, SquadronRecord::kSize, h.squadrons},
                 {ext::Gar, GarrisonRecord::kSize, h.garrisons},  {ext::Btl, BattleRecord::kSize, h.battles}};
    for (const auto& f : files) {
        // The sizes are the on-disk kSize values, not sizeof, which would differ for records
        // holding a std::string. With h.fleets at 12, for example, the fleet file must count 12
        // records of 48 bytes, 576 bytes in all.
        if (RecordCount(base + f.extension, f.size) != f.count) return fail("the forces files do not match their header");
    }
    // Clears any reason left in the caller's string by an earlier call.
    if (problem) problem->clear();
    return h;
}
