// main_starlog and main_alienlog: the system and alien logs.
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <ostream>

#include "common/errors.h"
#include "tharnex/game_systems.h"
#include "tharnex/logs.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

std::string_view KindWord(uint8_t output) { return output == kOutputHtml ? "HTML" : "text"; }

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw IoError("create", path, errno);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) throw IoError("write", path, errno);
}

Document SystemLog(const std::string& base, int32_t systemNumber, uint8_t game_system) {
    SectorFiles files(base);
    const auto system = files.sun.get(systemNumber);
    if (!system) {
        throw Error(fmt::format("System {} is not in the sector {} ({} systems)", systemNumber, base, files.sun.count()));
    }
    const std::string name = Utf8(system->name);
    Document doc(fmt::format("System log: {}", name.empty() ? "System " + std::to_string(systemNumber) : name));
    const std::string sector = SectorName(base);
    doc.field("Sector", sector.empty() ? "(unnamed)" : sector);
    doc.field("Rule set", std::string(GameSystemName(game_system)));
    doc.field("System", std::to_string(systemNumber));
    doc.field("Name", name);
    doc.field("Coordinates", fmt::format("X {}  Y {}  Z {}", system->x, system->y, system->z));
    if (HasAge(system->star_type[0])) doc.field("Age", fmt::format("{:.1f} billions years", system->age * 0.1));
    const int stars = std::clamp<int>(system->star_count, 1, kMaxStars);
    doc.field("Stars", std::to_string(stars));

    for (int i = 1; i <= stars; ++i) {
        AddStar(doc, *system, i);
        const size_t s = static_cast<size_t>(i - 1);
        const int count = std::min<int>(system->planet_count[s], kMaxOrbits);
        for (int j = 0; j < count; ++j) {
            const int64_t number = static_cast<int64_t>(system->first_planet[s]) + j;
            if (auto planet = files.pln.get(number)) {
                AddPlanet(doc, files, *planet, number, *system, i, game_system);
            } else {
                doc.line(fmt::format("Planet {} is missing from the sector.", number));
            }
        }
    }
    return doc;
}

}  // namespace

void main_starlog(const std::string& base, const std::string& log_file, int32_t system, uint8_t game_system,
                  uint8_t output) {
    CheckGameSystem(game_system);
    CheckOutputKind(output, true);
    if (output != kOutputPrinter && log_file.empty()) throw Error("No log file name was given");
    const Document doc = SystemLog(base, system, game_system);
    if (output == kOutputPrinter) {
        Print(doc);
        return;
    }
    WriteFile(log_file, RenderFor(doc, output));
}

void main_alienlog(const std::string& base, uint16_t race, uint8_t game_system, uint8_t output, std::ostream& log) {
    CheckGameSystem(game_system);
    CheckOutputKind(output, false);
    SectorFiles files(base);
    const auto record = files.aln.get(race);
    if (!record) throw Error(fmt::format("Race {} is not in the sector {} ({} races)", race, base, files.aln.count()));
    const std::string name = Utf8(record->name);
    Document doc(fmt::format("Alien log: {}", name.empty() ? "Race " + std::to_string(race) : name));
    const std::string sector = SectorName(base);
    doc.field("Sector", sector.empty() ? "(unnamed)" : sector);
    doc.field("Rule set", std::string(GameSystemName(game_system)));
    AddRaceFull(doc, files, *record, race, game_system);
    const std::string text = RenderFor(doc, output);
    log.write(text.data(), static_cast<std::streamsize>(text.size()));
    log.flush();
    if (!log) throw IoError("write", fmt::format("alien {} log", KindWord(output)), "the log stream refused the text");
}

}  // namespace tharnex
