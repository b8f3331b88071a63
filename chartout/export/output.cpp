#include "chartout/export/output.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/errors.h"
#include "sector/tables.h"

OutFile::OutFile(std::string path) : path_(std::move(path)), part_(path_ + ".part"), buf_(1 << 20) {
    f_ = std::fopen(part_.c_str(), "wb");
    if (!f_) throw IoError("create", part_, errno);
    std::setvbuf(f_, buf_.data(), _IOFBF, buf_.size());
}

OutFile::~OutFile() {
    if (f_) {
        std::fclose(f_);
        std::remove(part_.c_str());
    }
}

void OutFile::write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) throw IoError("write", part_, errno);
}

void OutFile::seekWrite(long offset, std::string_view bytes) {
    const long end = std::ftell(f_);
    if (std::fseek(f_, offset, SEEK_SET) != 0) throw IoError("seek", part_, errno);
    write(bytes);
    if (std::fseek(f_, end, SEEK_SET) != 0) throw IoError("seek", part_, errno);
}

void OutFile::commit() {
    const bool ok = std::fflush(f_) == 0;
    const int err = errno;
    const bool closed = std::fclose(f_) == 0;
    f_ = nullptr;
    if (!ok || !closed) {
        std::remove(part_.c_str());
        throw IoError("write", part_, ok ? errno : err);
    }
    if (std::rename(part_.c_str(), path_.c_str()) != 0) {
        const int e = errno;
        std::remove(part_.c_str());
        throw IoError("rename", path_, e);
    }
}

SkyPosition SkyOf(int x, int y, int z) {
    const double X = (x + kSkyOffsetPc[0]) * kLyPerPc;
    const double Y = (y + kSkyOffsetPc[1]) * kLyPerPc;
    const double Z = (z + kSkyOffsetPc[2]) * kLyPerPc;
    constexpr double kDeg = 180.0 / 3.14159265358979323846;
    double ra = std::atan2(Y, X) * kDeg;
    if (ra < 0) ra += 360.0;
    return {ra, std::atan2(Z, std::hypot(X, Y)) * kDeg, std::sqrt(X * X + Y * Y + Z * Z)};
}

std::string CellName(const SystemRecord& s) { return fmt::format("S{:+04d}{:+04d}{:+04d}", s.x, s.y, s.z); }

std::string DisplayName(const SystemUnit& s) { return s.rec.name.empty() ? CellName(s.rec) : Text(s.rec.name); }

std::string MemberSuffix(const SystemUnit& s, int star) {
    if (s.stars() < 2) return {};
    return std::string(" ") + static_cast<char>('A' + star - 1);
}

bool IsStar(int type) { return (type >= 1 && type <= 13) || type == 16 || type == 17; }

std::string CompactSpectrum(int type, int subclass) {
    std::string out;
    for (char c : StarText(type, subclass))
        if (c != ' ') out += c;
    return out;
}

double AbsMag(double luminosity) { return 4.83 - 2.5 * std::log10(std::max(luminosity, 1e-9)); }

std::string StemOf(const std::string& base) { return std::filesystem::path(base).filename().string(); }
