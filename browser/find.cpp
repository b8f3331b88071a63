/*
 * Looks for typed text inside the names of a sector's records, comparing both sides in lower-case
 * Windows-1252. FindByName converts and folds the text once, then Scan streams the star, planet,
 * moon and alien files in that order into one shared list, so the limit covers all four together.
 * A name goes back to UTF-8 only when it is a hit.
 */
#include "browser/find.h"

#include <fmt/format.h>

#include <algorithm>

#include "sector/text.h"
#include "sector/record_access.h"

namespace {

// Windows-1252 case folding: ASCII and the accented Latin capitals.
char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    // 0xC9 (É) becomes 0xE9 (é). 0xD7 is the multiplication sign, and adding 0x20 would turn it
    // into the division sign.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 0x20);
    if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 0x10);  // Š Œ Ž
    return c;
}

std::string Folded(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), Fold);
    return text;
}

template <typename R>
void Scan(const std::string& base, PageKind page, const std::string& needle, size_t limit, std::vector<FoundRecord>& out) {
    RecordStream<R> file(base + R::kExtension);
    R r;
    // The limit is tested before the read: once an earlier file has filled the list, later ones
    // read no record.
    while (out.size() < limit && file.next(r)) {
        if (r.name.size() < needle.size()) continue;
        if (Folded(r.name).find(needle) == std::string::npos) continue;
        out.push_back({page, static_cast<int32_t>(file.index()), Cp1252ToUtf8(r.name)});
    }
}

}  // namespace

std::vector<FoundRecord> FindByName(const std::string& base, std::string_view utf8, size_t limit) {
    std::vector<FoundRecord> out;
    const auto text = Utf8ToCp1252(utf8);
    // An empty needle would be found in every name.
    if (!text || text->empty()) return out;
    const std::string needle = Folded(*text);
    Scan<SystemRecord>(base, PageKind::Stars, needle, limit, out);
    Scan<PlanetRecord>(base, PageKind::Planets, needle, limit, out);
    Scan<MoonRecord>(base, PageKind::Moons, needle, limit, out);
    Scan<AlienRecord>(base, PageKind::Aliens, needle, limit, out);
    return out;
}

std::string FoundText(const FoundRecord& found) {
    const char* kind = found.page == PageKind::Stars    ? "System"
                       : found.page == PageKind::Planets ? "Planet"
                       : found.page == PageKind::Moons   ? "Moon"
                                                         : "Race";
    return fmt::format("{} {}  {}", kind, found.index, found.name);
}
