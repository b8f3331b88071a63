#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <unordered_set>

#include "chartout/export/charts.h"
#include "sector/tables.h"
#include "sector/text.h"

namespace chartout {

namespace {

// Little-endian primitives of the format: W 16-bit, L 32-bit, N number as text with a length
// byte, T text with a 16-bit length. Texts are Windows-1252, as in our records.
struct Bytes {
    std::string b;
    // Masking keeps the low 16 bits, so a negative number comes out in two's complement: -11 is
    // stored as F5 FF.
    void W(int v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    void L(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void B(int v) { b.push_back(static_cast<char>(v)); }
    void N(double v) {
        // Two decimals guarantee a point that stops the zero stripping: 10 goes "10.00", "10.",
        // "10". A tiny negative such as -0.001 shrinks to "-0", which is written as "0".
        std::string s = fmt::format("{:.2f}", v);
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        if (s == "-0") s = "0";
        B(static_cast<int>(s.size()));
        b += s;
    }
    // Takes ready-made digits, for values that N would round away: it would turn 0.0196349 into
    // "0.02". The text must fit the one-byte length, 255 at most.
    void NText(std::string_view s) {
        B(static_cast<int>(s.size()));
        b += s;
    }
    void T(std::string_view s) {
        // The cut keeps the length within its 16-bit prefix, even when that is read as signed.
        if (s.size() > 32000) s = s.substr(0, 32000);
        W(static_cast<int>(s.size()));
        b += s;
    }
    // Red lands in the lowest byte, so 255, 128, 0 is stored as FF 80 00 00.
    void Colour(int r, int g, int bl) { L(static_cast<uint32_t>(r | (g << 8) | (bl << 16))); }
    // Fills a fixed 50 bytes: five 16-bit numbers, eight single bytes and the face name padded
    // with zeros to 32.
    void Font(int height, int weight, int quality, int pitch) {
        W(height), W(0), W(0), W(0), W(weight);
        B(0), B(0), B(0), B(0), B(3), B(2), B(quality), B(pitch);
        std::string face = "Arial";
        face.resize(32, '\0');
        b += face;
    }
};

struct Star {
    std::string place, name, spectrum, comment;
    double mass, ownMass;
};
struct ChvSystem {
    double x, y, z;  // light-years
    std::vector<Star> stars;
};

// Text that can't be converted is passed on with its bytes unchanged.
std::string Cp1252(const std::string& utf8) { return Utf8ToCp1252(utf8).value_or(utf8); }

class ChvWriter final : public Writer {
public:
    ChvWriter(const ExportOptions& o, const std::string& sectorName, int64_t max)
        : path_((std::filesystem::path(o.outDir) / (StemOf(o.sector) + ".CHV")).string()),
          info_(Cp1252(sectorName + " (" + o.region.text() + ")")),
          max_(max) {}

    void system(const WalkedSystem& s) override {
        if (static_cast<int64_t>(systems_.size()) >= max_) {
            ++dropped_;
            return;
        }
        ChvSystem c{s.rec.x * kLyPerPc, s.rec.y * kLyPerPc, s.rec.z * kLyPerPc, {}};
        // Routes and other charts find stars by name: every name is unique and never empty.
        std::string base = s.rec.name.empty() ? CellName(s.rec) : s.rec.name;
        if (!used_.insert(base + MemberSuffix(s, 1)).second) base += " " + CellName(s.rec);
        used_.insert(base + MemberSuffix(s, 1));
        double total = 0;
        for (int i = 1; i <= s.stars(); ++i) total += s.rec.star_mass[static_cast<size_t>(i - 1)];
        for (int i = 1; i <= s.stars(); ++i) {
            const size_t k = static_cast<size_t>(i - 1);
            const int type = s.rec.star_type[k];
            Star st;
            st.place = i == 1 ? s.rec.name : std::string();
            st.name = base + MemberSuffix(s, i);
            // Objects that are not stars get a class outside OBAFGKM: ChView's "other" colour. A
            // white dwarf is written as ChView's own files write one, "dA": the "d" of a dwarf
            // and the class of its light.
            st.spectrum = type == star::kFVII ? "dA" : IsStellar(type) ? CompactSpectrum(type, s.rec.star_subclass[k]) : "?";
            st.ownMass = s.rec.star_mass[k];
            st.mass = i == 1 ? total : 0;
            st.comment = IsStellar(type)
                             ? fmt::format("L={} Lsun; {} orbits; age {} Gyr", Shortest(s.rec.luminosity[k]),
                                           s.rec.planet_count[k], s.rec.age / 10.0)
                             : Cp1252(CodeName(StarTypeNames, type));
            c.stars.push_back(std::move(st));
        }
        for (int a = 0; a < 3; ++a) {
            const double v = a == 0 ? c.x : a == 1 ? c.y : c.z;
            lo_[a] = std::min(lo_[a], v);
            hi_[a] = std::max(hi_[a], v);
        }
        systems_.push_back(std::move(c));
    }

    void finish(ExportReport& report) override {
        Bytes out;
        Preamble(out);
        // The count is a 16-bit field, so the limit given to the constructor has to fit in it.
        out.W(static_cast<int>(systems_.size()));
        for (size_t i = 0; i < systems_.size(); ++i) Record(out, systems_[i], 0, static_cast<int>(i));
        out.T(info_);
        OutFile f(path_);
        f.write(out.b);
        f.commit();
        report.written.push_back(fmt::format("{}: {} systems", path_, systems_.size()));
        if (dropped_ > 0)
            report.warnings.push_back(fmt::format(
                "ChView holds at most {} systems; {} more were left out of {}. Choose a region to export them.",
                max_, dropped_, path_));
    }

private:
    void Preamble(Bytes& o) const {
        const bool any = !systems_.empty();
        double centre[3] = {0, 0, 0}, radius = 20;
        // Without systems the bounds still hold their start values, so the centre stays at the
        // origin and the radius at 20.
        if (any) {
            double diag = 0;
            for (int a = 0; a < 3; ++a) {
                centre[a] = (lo_[a] + hi_[a]) / 2;
                diag += (hi_[a] - lo_[a]) * (hi_[a] - lo_[a]);
            }
            // Half the diagonal of the bounding box, but at least 10: a box of 30 by 40 by 0 has a
            // diagonal of 50 and gives 25.
            radius = std::max(10.0, std::sqrt(diag) / 2);
        }
        // The fields carry no tags; a reader knows them by position, so adding, dropping or
        // resizing one shifts everything after it.
        o.L(0x101);
        o.W(1), o.N(5), o.W(0), o.W(1);
        o.N(10), o.N(7.5), o.N(5), o.N(1);
        o.W(1), o.N(radius), o.W(0), o.W(2), o.W(0), o.W(0), o.W(0), o.W(0), o.W(0), o.W(1);
        for (int i = 0; i < 8; ++i) o.L(0);
        const int colours[16][3] = {{0, 0, 255},     {0, 128, 255},   {128, 255, 255}, {255, 255, 128},
                                    {255, 255, 0},   {255, 128, 0},   {255, 0, 0},     {192, 192, 192},
                                    {0, 0, 0},       {192, 192, 192}, {192, 192, 192}, {0, 255, 0},
                                    {255, 255, 0},   {255, 0, 0},     {64, 64, 64},    {128, 128, 128}};
        for (const auto& c : colours) o.Colour(c[0], c[1], c[2]);
        for (int r : {10, 8, 6, 5, 4, 3, 2, 2, 1, 12, 14}) o.W(r);
        o.N(centre[0]), o.N(centre[1]), o.N(centre[2]);
        o.N(0), o.N(0), o.N(0);
        o.NText("0.0196349"), o.NText("0.0314159"), o.NText("0.0314159"), o.N(-10), o.N(10);
        for (const char* g : {"Colony", "Station", "Military", "Explored"}) o.T(g);
        for (int i = 0; i < 4; ++i) o.W(0);
        const int routeColours[4][3] = {{255, 255, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 255}};
        for (int i = 0; i < 4; ++i) {
            o.T(fmt::format("Route {}", i + 1));
            o.Colour(routeColours[i][0], routeColours[i][1], routeColours[i][2]);
            o.W(0);
        }
        o.Font(-11, 400, 1, 0x22), o.Font(-11, 400, 1, 0x22), o.Font(16, 400, 0, 0x02);
        o.N(centre[0]), o.N(centre[1]), o.N(centre[2]);
    }

    void Record(Bytes& o, const ChvSystem& c, size_t member, int index) const {
        const Star& s = c.stars[member];
        o.T(s.place);
        o.T(s.name);
        o.N(std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z));
        o.T(s.spectrum);
        o.N(s.mass), o.N(s.ownMass);
        o.N(c.x), o.N(c.y), o.N(c.z);
        o.T("");
        o.T(s.comment);
        o.W(0), o.W(member == 0 ? index : 0), o.W(0);
        // A companion's record is nested inside that of the star before it, ahead of the closing
        // route count. With three stars the three closing counts therefore follow one another at
        // the end.
        const bool companion = member + 1 < c.stars.size();
        o.B(companion ? 1 : 0);
        if (companion) Record(o, c, member + 1, index);
        o.W(0);  // no routes: ChView draws links from distances itself
    }

    std::string path_, info_;
    int64_t max_;
    int64_t dropped_ = 0;
    std::vector<ChvSystem> systems_;
    std::unordered_set<std::string> used_;
    // The bounds start inside out, so the first system sets both ends on each axis.
    double lo_[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::max()};
    double hi_[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                     std::numeric_limits<double>::lowest()};
};

}  // namespace

std::unique_ptr<Writer> MakeChvWriter(const ExportOptions& o, const std::string& sectorName, int64_t maxSystems) {
    return std::make_unique<ChvWriter>(o, sectorName, maxSystems);
}

}  // namespace chartout
