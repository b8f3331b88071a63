#include "tharnex/sector_access.h"

#include <algorithm>
#include <cerrno>

#include "sector/text.h"

namespace tharnex {
namespace {
constexpr size_t kBlockBytes = 1 << 20;
}

RawStream::RawStream(const std::string& path, size_t recordSize, bool required)
    : path_(path), recordSize_(recordSize) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        if (required) throw IoError("open", path, errno);
        return;
    }
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        const long bytes = std::ftell(file_);
        if (bytes > 0) count_ = bytes / static_cast<long>(recordSize_);
        std::fseek(file_, 0, SEEK_SET);
    }
    buffer_.resize(std::max<size_t>(1, kBlockBytes / recordSize_) * recordSize_);
}

RawStream::~RawStream() {
    if (file_) std::fclose(file_);
}

const uint8_t* RawStream::next() {
    if (!file_ || index_ + 1 >= count_) return nullptr;
    if (pos_ == held_) {
        const size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (got < buffer_.size() && std::ferror(file_)) throw IoError("read", path_, errno);
        held_ = got / recordSize_;
        pos_ = 0;
        if (held_ == 0) return nullptr;
    }
    ++index_;
    return buffer_.data() + (pos_++) * recordSize_;
}

std::string SectorName(const std::string& base) {
    if (auto header = ReadSectorHeader(base)) return Utf8(header->sector_name);
    return {};
}

int StarOfPlanet(const SystemRecord& system, int64_t planet) {
    int star = 1;
    const int stars = std::clamp<int>(system.star_count, 1, kMaxStars);
    for (int k = 1; k <= stars; ++k) {
        if (system.first_planet[k - 1] <= planet) star = k;
    }
    return star;
}

std::string Utf8(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace tharnex
