#include "tharnex/sector_access.h"

#include <algorithm>

#include "sector/text.h"

namespace tharnex {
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
