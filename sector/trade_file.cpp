/*
 * Turns a sector's trade into one flat byte string and back, and keeps that string beside the
 * sector's other files. It holds a fixed header, the world records, the lane records and a
 * checksum over all of that; encoder and decoder share the offset constants, so they must change
 * together. Writing encodes in memory and passes the bytes to a sector commit, while reading
 * settles the sector first and reports damage under the file's path. The remaining functions judge
 * and sum up a decoded file.
 */
#include "sector/trade_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "sector/commit.h"
#include "common/errors.h"
#include "sector/byte_io.h"

namespace {

constexpr char kMagic[4] = {'Q', 'T', 'R', 'D'};
constexpr size_t kHeaderSize = 104;
constexpr size_t kWorldSize = 116;
constexpr size_t kLaneSize = 24;

// Header fields.
namespace head {
constexpr size_t version = 4, goods = 6, worlds = 8, lanes = 12, jump = 16, decay = 24, scale = 32, minor = 40,
                 major = 48, main = 56, max_jumps = 64, systems = 72, races = 80, colonies = 88, contacts = 96;
}
// World record fields.
namespace world {
constexpr size_t colony = 0, race = 4, owner = 6, kind = 8, starport = 9, tech = 10, world_id = 12, system = 16,
                 x = 20, y = 22, z = 24, production = 28, wealth = 32, makes = 36, needs = 47, exports = 60,
                 imports = 68, partner_count = 76, partners = 80;  // 3 x (int32 world, int64 kCr), to 116
}
// The two share arrays must fit their slots: 36 + 11 = 47, and 47 + 11 = 58, short of exports at
// 60. A twelfth good would end makes at 48, inside needs, and stop the build.
static_assert(world::makes + trade_goods::kCount <= world::needs && world::needs + trade_goods::kCount <= world::exports);
namespace lane {
constexpr size_t from = 0, to = 4, volume = 8, kind = 16;
}

// FNV-1a over the first n bytes, wrapping modulo 2^32. The cast to uint8_t matters: where char is
// signed, a byte of 0x80 or more would be sign-extended and give a different checksum.
uint32_t Fnv1a(const std::string& bytes, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<uint8_t>(bytes[i])) * 16777619u;
    return h;
}

}  // namespace

// Sizes the buffer once, then writes each field at its offset. One world and one lane give 104 +
// 116 + 24 + 4 = 248 bytes.
std::string EncodeTradeFile(const TradeFile& t) {
    using byteio::Put;
    const size_t worldsAt = kHeaderSize, lanesAt = worldsAt + t.worlds.size() * kWorldSize;
    const size_t end = lanesAt + t.lanes.size() * kLaneSize;
    // The zero fill gives the gaps between fields a fixed value; the checksum covers them too, so
    // equal input yields equal bytes.
    std::string out(end + 4, '\0');
    auto* b = reinterpret_cast<uint8_t*>(out.data());
    std::copy(kMagic, kMagic + 4, b);
    Put<uint16_t>(b, head::version, kTradeFileVersion);
    Put<uint16_t>(b, head::goods, trade_goods::kCount);
    Put<uint32_t>(b, head::worlds, static_cast<uint32_t>(t.worlds.size()));
    Put<uint32_t>(b, head::lanes, static_cast<uint32_t>(t.lanes.size()));
    Put<double>(b, head::jump, t.jump);
    Put<double>(b, head::decay, t.decay);
    Put<double>(b, head::scale, t.scale);
    Put<double>(b, head::minor, t.minor);
    Put<double>(b, head::major, t.major);
    Put<double>(b, head::main, t.main);
    Put<int32_t>(b, head::max_jumps, t.max_jumps);
    Put<int64_t>(b, head::systems, t.systems);
    Put<int64_t>(b, head::races, t.races);
    Put<int64_t>(b, head::colonies, t.colonies);
    Put<int64_t>(b, head::contacts, t.contacts);
    for (size_t i = 0; i < t.worlds.size(); ++i) {
        uint8_t* w = b + worldsAt + i * kWorldSize;
        const TradeWorldRecord& r = t.worlds[i];
        Put<int32_t>(w, world::colony, r.colony);
        Put<uint16_t>(w, world::race, r.race);
        Put<uint16_t>(w, world::owner, r.owner);
        w[world::kind] = r.world_kind;
        w[world::starport] = r.starport;
        w[world::tech] = r.tech;
        Put<int32_t>(w, world::world_id, r.world_id);
        Put<int32_t>(w, world::system, r.system);
        Put<int16_t>(w, world::x, r.x);
        Put<int16_t>(w, world::y, r.y);
        Put<int16_t>(w, world::z, r.z);
        Put<float>(w, world::production, r.production);
        Put<float>(w, world::wealth, r.wealth);
        std::copy(r.makes.begin(), r.makes.end(), w + world::makes);
        std::copy(r.needs.begin(), r.needs.end(), w + world::needs);
        Put<int64_t>(w, world::exports, r.exports);
        Put<int64_t>(w, world::imports, r.imports);
        Put<int32_t>(w, world::partner_count, r.partner_count);
        for (size_t k = 0; k < kTradePartners; ++k) {
            Put<int32_t>(w, world::partners + 12 * k, r.partners[k].world);
            Put<int64_t>(w, world::partners + 12 * k + 4, r.partners[k].volume);
        }
    }
    for (size_t i = 0; i < t.lanes.size(); ++i) {
        uint8_t* l = b + lanesAt + i * kLaneSize;
        Put<int32_t>(l, lane::from, t.lanes[i].from);
        Put<int32_t>(l, lane::to, t.lanes[i].to);
        Put<int64_t>(l, lane::volume, t.lanes[i].volume);
        l[lane::kind] = t.lanes[i].kind;
    }
    // Must come last: it covers every byte before it, so a field written afterwards would make the
    // decoder refuse the file.
    Put<uint32_t>(b, end, Fnv1a(out, end));
    return out;
}

// Nothing is read before the check that makes it readable: length of the header, magic, version
// and goods, exact size, checksum. The version comes ahead of size and checksum so that a file of
// another layout is reported as that and not as damaged.
TradeFile DecodeTradeFile(const std::string& bytes) {
    using byteio::Get;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < kHeaderSize + 4 || !std::equal(kMagic, kMagic + 4, b)) throw std::runtime_error("not a trade file");
    const uint16_t version = Get<uint16_t>(b, head::version);
    if (version != kTradeFileVersion) throw std::runtime_error("trade file version " + std::to_string(version) + " is not known");
    if (Get<uint16_t>(b, head::goods) != trade_goods::kCount) throw std::runtime_error("trade file of another list of goods");
    const uint64_t worlds = Get<uint32_t>(b, head::worlds), lanes = Get<uint32_t>(b, head::lanes);
    // Done in 64 bits: even two full 32-bit counts stay below 2^40 bytes, so the sum cannot wrap
    // round to a matching size.
    const uint64_t end = kHeaderSize + worlds * kWorldSize + lanes * kLaneSize;
    // Ties the counts to bytes really present before the vectors are resized by them and the loops
    // read that far.
    if (bytes.size() != end + 4) throw std::runtime_error("trade file cut short or too long");
    if (Get<uint32_t>(b, end) != Fnv1a(bytes, end)) throw std::runtime_error("trade file damaged (checksum)");
    TradeFile t;
    t.jump = Get<double>(b, head::jump);
    t.decay = Get<double>(b, head::decay);
    t.scale = Get<double>(b, head::scale);
    t.minor = Get<double>(b, head::minor);
    t.major = Get<double>(b, head::major);
    t.main = Get<double>(b, head::main);
    t.max_jumps = Get<int32_t>(b, head::max_jumps);
    t.systems = Get<int64_t>(b, head::systems);
    t.races = Get<int64_t>(b, head::races);
    t.colonies = Get<int64_t>(b, head::colonies);
    t.contacts = Get<int64_t>(b, head::contacts);
    t.worlds.resize(worlds);
    for (size_t i = 0; i < worlds; ++i) {
        const uint8_t* w = b + kHeaderSize + i * kWorldSize;
        TradeWorldRecord& r = t.worlds[i];
        r.colony = Get<int32_t>(w, world::colony);
        r.race = Get<uint16_t>(w, world::race);
        r.owner = Get<uint16_t>(w, world::owner);
        r.world_kind = w[world::kind];
        r.starport = w[world::starport];
        r.tech = w[world::tech];
        r.world_id = Get<int32_t>(w, world::world_id);
        r.system = Get<int32_t>(w, world::system);
        r.x = Get<int16_t>(w, world::x);
        r.y = Get<int16_t>(w, world::y);
        r.z = Get<int16_t>(w, world::z);
        r.production = Get<float>(w, world::production);
        r.wealth = Get<float>(w, world::wealth);
        std::copy(w + world::makes, w + world::makes + trade_goods::kCount, r.makes.begin());
        std::copy(w + world::needs, w + world::needs + trade_goods::kCount, r.needs.begin());
        r.exports = Get<int64_t>(w, world::exports);
        r.imports = Get<int64_t>(w, world::imports);
        r.partner_count = Get<int32_t>(w, world::partner_count);
        for (size_t k = 0; k < kTradePartners; ++k) {
            TradePartnerRecord& q = r.partners[k];
            q.world = Get<int32_t>(w, world::partners + 12 * k);
            q.volume = Get<int64_t>(w, world::partners + 12 * k + 4);
            // -1 stands for no partner. The count is cast to signed because -1 compared with an
            // unsigned 64-bit number would become huge and every empty slot would be refused. With
            // 5 worlds, 4 passes and 5 throws.
            if (q.world < -1 || q.world >= static_cast<int64_t>(worlds)) throw std::runtime_error("trade file names a partner it does not hold");
        }
    }
    t.lanes.resize(lanes);
    for (size_t i = 0; i < lanes; ++i) {
        const uint8_t* l = b + kHeaderSize + worlds * kWorldSize + i * kLaneSize;
        t.lanes[i] = {Get<int32_t>(l, lane::from), Get<int32_t>(l, lane::to), Get<int64_t>(l, lane::volume), l[lane::kind]};
        if (t.lanes[i].kind >= lane_kind::kCount) throw std::runtime_error("trade file holds a lane of no known class");
    }
    return t;
}

void WriteTradeFile(const std::string& base, const TradeFile& t) {
    SectorCommit commit(base);
    commit.replace(base + ext::Trd, EncodeTradeFile(t));
    commit.commit();
}

std::optional<TradeFile> ReadTradeFile(const std::string& base) {
    SettleBeforeReading(base);
    const std::string path = base + ext::Trd;
    std::error_code ec;
    // A clear "not there" means no trade file. When the test itself fails, ec is set and control
    // goes on to the open, whose failure becomes an IoError.
    if (!std::filesystem::exists(path, ec) && !ec) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError("open", path, errno);
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw IoError("read", path, "read failed");
    try {
        return DecodeTradeFile(s.str());
    } catch (const std::runtime_error& e) {
        throw IoError("read", path, e.what());
    }
}

// Compares four counts and no contents: one colony more or less makes the file out of date, a
// change inside a record does not.
bool TradeIsCurrent(const TradeFile& t, const RecordCounts& now) {
    return t.systems == now.systems && t.races == now.aliens && t.colonies == now.colonies && t.contacts == now.contacts;
}

// The test against races guards the index and also passes over independent worlds, whose owner is
// 65535. Exports of 3000 kCr and imports of 1000 kCr make 4 MCr, of which a share of 0.1 adds 0.4.
std::vector<double> TradeIncomeByRace(const TradeFile& t, size_t races, double share) {
    std::vector<double> income(races, 0.0);
    for (const TradeWorldRecord& w : t.worlds)
        if (w.owner < races) income[w.owner] += share * Mcr(w.exports + w.imports);
    return income;
}

namespace {
// Built from kGoods so that a name is kept in one place; position equals the good's code because
// the goods header asserts that order.
constexpr std::array<std::string_view, trade_goods::kCount> kGoodNames = [] {
    std::array<std::string_view, trade_goods::kCount> names{};
    for (size_t g = 0; g < names.size(); ++g) names[g] = trade_goods::kGoods[g].name;
    return names;
}();
constexpr std::array<std::string_view, 3> kLaneClassNames = {"minor", "major", "main"};
}  // namespace

const NameTable TradeGoodNames{0, 20, 0, kGoodNames};
// Codes start at 1, so kTrace, code 0, falls outside the table and has no name.
const NameTable LaneClassNames{lane_kind::kMinor, 5, 0, kLaneClassNames};
