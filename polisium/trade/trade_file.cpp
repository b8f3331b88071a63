/*
 * Packs a computed trade into one byte string and back, and moves that string to and from the
 * sector's trade file. The layout is a fixed header, fixed-size world records, lane records, and a
 * checksum of all that precedes it, so a record's place follows from the two counts in the header.
 * Encoding and decoding share the offset tables and must change together. Reading checks length
 * and checksum before it fills any record, and reports a damaged file as an IoError with its path.
 */
#include "polisium/trade/trade_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "sector/byte_io.h"

namespace polisium::trade {
namespace {

constexpr char kMagic[4] = {'Q', 'T', 'R', 'D'};
constexpr size_t kHeaderSize = 104;
constexpr size_t kWorldSize = 116;
constexpr size_t kLaneSize = 24;

// Header fields.
namespace head {
// Byte offsets from the start of the file. max_jumps takes bytes 64 to 67; 68 to 71 stay zero
// before the 8-byte counts.
constexpr size_t version = 4, goods = 6, worlds = 8, lanes = 12, jump = 16, decay = 24, scale = 32, minor = 40,
                 major = 48, main = 56, max_jumps = 64, systems = 72, races = 80, colonies = 88, contacts = 96;
}
// World record fields.
namespace world {
// Offsets within one record. Byte 11, and 26 to 27 after z, are not written and stay zero. A
// partner takes 12 bytes, so the second starts at 92 and the third ends at 116, kWorldSize.
constexpr size_t colony = 0, race = 4, owner = 6, kind = 8, starport = 9, tech = 10, world_id = 12, system = 16,
                 x = 20, y = 22, z = 24, production = 28, wealth = 32, makes = 36, needs = 47, exports = 60,
                 imports = 68, partner_count = 76, partners = 80;  // 3 x (int32 world, int64 kCr), to 116
}
// One byte per good: makes has 47 - 36 = 11 bytes before it would run into needs, so a list of
// more than 11 goods stops the build here instead of overlapping fields.
static_assert(world::makes + kGoodCount <= world::needs && world::needs + kGoodCount <= world::exports);
namespace lane {
constexpr size_t from = 0, to = 4, volume = 8, kind = 16;
}

// FNV-1a over the first n bytes, which must all lie within the string. The cast to an unsigned
// byte keeps bytes of 128 and up from being sign-extended into the hash.
uint32_t Fnv1a(const std::string& bytes, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<uint8_t>(bytes[i])) * 16777619u;
    return h;
}

// Shares outside 0 to 1 are clamped. A share comes back from DecodeTrade rounded to a step of
// 1/255: 0.5 is stored as 128 and read as about 0.502.
uint8_t ShareByte(float s) { return static_cast<uint8_t>(std::lround(std::clamp(s, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// t.trade must hold an entry for each world, at the same index; its size is not written, and
// decoding gives it the world count.
std::string EncodeTrade(const StoredTrade& t) {
    using byteio::Put;
    const size_t worldsAt = kHeaderSize, lanesAt = worldsAt + t.worlds.size() * kWorldSize;
    const size_t end = lanesAt + t.lanes.size() * kLaneSize;
    // The zero fill covers the gaps between fields, so the same values give the same bytes and
    // checksum. The 4 bytes past end are for the checksum.
    std::string out(end + 4, '\0');
    auto* b = reinterpret_cast<uint8_t*>(out.data());
    std::copy(kMagic, kMagic + 4, b);
    Put<uint16_t>(b, head::version, kTradeFileVersion);
    Put<uint16_t>(b, head::goods, kGoodCount);
    Put<uint32_t>(b, head::worlds, static_cast<uint32_t>(t.worlds.size()));
    Put<uint32_t>(b, head::lanes, static_cast<uint32_t>(t.lanes.size()));
    const TradeParameters& p = t.parameters;
    Put<double>(b, head::jump, p.jump);
    Put<double>(b, head::decay, p.decay);
    Put<double>(b, head::scale, p.scale);
    Put<double>(b, head::minor, p.minor);
    Put<double>(b, head::major, p.major);
    Put<double>(b, head::main, p.main);
    Put<int32_t>(b, head::max_jumps, p.max_jumps);
    Put<int64_t>(b, head::systems, t.counts.systems);
    Put<int64_t>(b, head::races, t.counts.aliens);
    Put<int64_t>(b, head::colonies, t.counts.colonies);
    Put<int64_t>(b, head::contacts, t.counts.contacts);
    for (size_t i = 0; i < t.worlds.size(); ++i) {
        uint8_t* w = b + worldsAt + i * kWorldSize;
        const TradeWorld& tw = t.worlds[i];
        const WorldTrade& tr = t.trade[i];
        Put<int32_t>(w, world::colony, tw.colony);
        Put<uint16_t>(w, world::race, tw.race);
        Put<uint16_t>(w, world::owner, tw.owner);
        w[world::kind] = tw.world_kind;
        w[world::starport] = tw.economy.starport;
        w[world::tech] = tw.economy.tech;
        Put<int32_t>(w, world::world_id, tw.world_id);
        Put<int32_t>(w, world::system, tw.system);
        Put<int16_t>(w, world::x, tw.x);
        Put<int16_t>(w, world::y, tw.y);
        Put<int16_t>(w, world::z, tw.z);
        Put<float>(w, world::production, static_cast<float>(tw.economy.production));
        Put<float>(w, world::wealth, static_cast<float>(tw.economy.wealth));
        for (int g = 0; g < kGoodCount; ++g) {
            w[world::makes + static_cast<size_t>(g)] = ShareByte(tw.economy.makes[static_cast<size_t>(g)]);
            w[world::needs + static_cast<size_t>(g)] = ShareByte(tw.economy.needs[static_cast<size_t>(g)]);
        }
        Put<int64_t>(w, world::exports, tr.exports);
        Put<int64_t>(w, world::imports, tr.imports);
        Put<int32_t>(w, world::partner_count, tr.partner_count);
        for (int k = 0; k < kPartners; ++k) {
            Put<int32_t>(w, world::partners + 12 * static_cast<size_t>(k), tr.partners[static_cast<size_t>(k)].world);
            Put<int64_t>(w, world::partners + 12 * static_cast<size_t>(k) + 4, tr.partners[static_cast<size_t>(k)].volume);
        }
    }
    for (size_t i = 0; i < t.lanes.size(); ++i) {
        uint8_t* l = b + lanesAt + i * kLaneSize;
        Put<int32_t>(l, lane::from, t.lanes[i].from);
        Put<int32_t>(l, lane::to, t.lanes[i].to);
        Put<int64_t>(l, lane::volume, t.lanes[i].volume);
        l[lane::kind] = t.lanes[i].kind;
    }
    Put<uint32_t>(b, end, Fnv1a(out, end));
    return out;
}

StoredTrade DecodeTrade(const std::string& bytes) {
    using byteio::Get;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    // The length comes first: header and checksum must be there before the magic and the counts
    // can be read.
    if (bytes.size() < kHeaderSize + 4 || !std::equal(kMagic, kMagic + 4, b)) throw std::runtime_error("not a trade file");
    const uint16_t version = Get<uint16_t>(b, head::version);
    if (version != kTradeFileVersion) throw std::runtime_error("trade file version " + std::to_string(version) + " is not known");
    if (Get<uint16_t>(b, head::goods) != kGoodCount) throw std::runtime_error("trade file of another list of goods");
    const uint64_t worlds = Get<uint32_t>(b, head::worlds), lanes = Get<uint32_t>(b, head::lanes);
    // The counts are 64 bits wide here, so even the largest 32-bit counts cannot wrap this sum.
    // Two worlds and one lane give 104 + 2 * 116 + 24 = 360, and so a file of 364 bytes.
    const uint64_t end = kHeaderSize + worlds * kWorldSize + lanes * kLaneSize;
    if (bytes.size() != end + 4) throw std::runtime_error("trade file cut short or too long");
    // The length is proven by now, so the read at end lies within the bytes.
    if (Get<uint32_t>(b, end) != Fnv1a(bytes, end)) throw std::runtime_error("trade file damaged (checksum)");
    StoredTrade t;
    TradeParameters& p = t.parameters;
    p.jump = Get<double>(b, head::jump);
    p.decay = Get<double>(b, head::decay);
    p.scale = Get<double>(b, head::scale);
    p.minor = Get<double>(b, head::minor);
    p.major = Get<double>(b, head::major);
    p.main = Get<double>(b, head::main);
    p.max_jumps = Get<int32_t>(b, head::max_jumps);
    t.counts.systems = Get<int64_t>(b, head::systems);
    t.counts.aliens = Get<int64_t>(b, head::races);
    t.counts.colonies = Get<int64_t>(b, head::colonies);
    t.counts.contacts = Get<int64_t>(b, head::contacts);
    t.worlds.resize(worlds);
    t.trade.resize(worlds);
    for (size_t i = 0; i < worlds; ++i) {
        const uint8_t* w = b + kHeaderSize + i * kWorldSize;
        TradeWorld& tw = t.worlds[i];
        WorldTrade& tr = t.trade[i];
        tw.colony = Get<int32_t>(w, world::colony);
        tw.race = Get<uint16_t>(w, world::race);
        tw.owner = Get<uint16_t>(w, world::owner);
        tw.world_kind = w[world::kind];
        tw.economy.starport = w[world::starport];
        tw.economy.tech = w[world::tech];
        tw.world_id = Get<int32_t>(w, world::world_id);
        tw.system = Get<int32_t>(w, world::system);
        tw.x = Get<int16_t>(w, world::x);
        tw.y = Get<int16_t>(w, world::y);
        tw.z = Get<int16_t>(w, world::z);
        tw.economy.production = Get<float>(w, world::production);
        tw.economy.wealth = Get<float>(w, world::wealth);
        for (int g = 0; g < kGoodCount; ++g) {
            tw.economy.makes[static_cast<size_t>(g)] = w[world::makes + static_cast<size_t>(g)] / 255.0f;
            tw.economy.needs[static_cast<size_t>(g)] = w[world::needs + static_cast<size_t>(g)] / 255.0f;
        }
        tr.exports = Get<int64_t>(w, world::exports);
        tr.imports = Get<int64_t>(w, world::imports);
        tr.partner_count = Get<int32_t>(w, world::partner_count);
        for (int k = 0; k < kPartners; ++k) {
            Partner& q = tr.partners[static_cast<size_t>(k)];
            q.world = Get<int32_t>(w, world::partners + 12 * static_cast<size_t>(k));
            q.volume = Get<int64_t>(w, world::partners + 12 * static_cast<size_t>(k) + 4);
            // -1 stands for an empty partner place; any other value must be the position of a
            // world in this file. The count is compared as a signed number, since against the
            // unsigned one -1 would turn into a huge value and be refused.
            if (q.world < -1 || q.world >= static_cast<int64_t>(worlds)) throw std::runtime_error("trade file names a partner it does not hold");
        }
    }
    t.lanes.resize(lanes);
    for (size_t i = 0; i < lanes; ++i) {
        const uint8_t* l = b + kHeaderSize + worlds * kWorldSize + i * kLaneSize;
        t.lanes[i] = {Get<int32_t>(l, lane::from), Get<int32_t>(l, lane::to), Get<int64_t>(l, lane::volume), l[lane::kind]};
    }
    return t;
}

void WriteTradeFile(const std::string& base, const StoredTrade& t) {
    WriteFileAtomically(base + kTradeExtension, EncodeTrade(t));
}

std::optional<StoredTrade> ReadTradeFile(const std::string& base) {
    const std::string path = base + kTradeExtension;
    std::error_code ec;
    // A failed check (ec set) is not taken for a missing file: it goes on to the open, which
    // reports the error.
    if (!std::filesystem::exists(path, ec) && !ec) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError("open", path, errno);
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw IoError("read", path, "read failed");
    try {
        // DecodeTrade knows nothing of the path, so its message is put into an IoError that names
        // the file.
        return DecodeTrade(s.str());
    } catch (const std::runtime_error& e) {
        throw IoError("read", path, e.what());
    }
}

// Compares record counts alone; the parameters the trade was computed with take no part.
bool TradeIsCurrent(const StoredTrade& t, const RecordCounts& now) {
    return t.counts.systems == now.systems && t.counts.aliens == now.aliens && t.counts.colonies == now.colonies &&
           t.counts.contacts == now.contacts;
}

}  // namespace polisium::trade
