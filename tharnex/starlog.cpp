// main_starlog and main_alienlog: the system and alien logs.
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

#include "common/errors.h"
#include "display/texts.h"
#include "sector/tables.h"
#include "tharnex/game_systems.h"
#include "tharnex/logs.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

std::string_view KindWord(uint8_t output) { return output == kOutputHtml ? "HTML" : "text"; }

void WriteFile(const std::string& path, const std::string& content, Existing existing) {
    WriteOutputFile(path, content, existing);
}

std::string SystemLabel(const SystemRecord& system, int32_t number) {
    const std::string name = Utf8(system.name);
    return name.empty() ? "System " + std::to_string(number) : name;
}

// Builds the document from the top down: the heading fields, the overview, one section per star,
// then the events the chronicle holds for this system number. An unnamed system 12 is titled
// "System 12" and its System field shows the bare number.
Document SystemLog(SectorFiles& files, const SystemRecord& system, int32_t number, uint8_t game_system) {
    const std::string name = Utf8(system.name);
    Document doc("System log: " + SystemLabel(system, number));
    const std::string sector = SectorName(files.base);
    doc.field("Sector", sector.empty() ? "(unnamed)" : sector);
    doc.field("Rule set", std::string(display::GameSystemTitle(game_system)));
    doc.field("System", std::to_string(number) + (name.empty() ? "" : " \"" + name + "\""));
    doc.field("Coordinates", fmt::format("X {}  Y {}  Z {}", system.x, system.y, system.z));
    // The stored age counts tenths of a billion years, so 46 prints as 4.6. The first star's type
    // alone decides whether the line appears.
    if (HasAge(system.star_type[0])) doc.field("Age", display::Fixed(system.age * 0.1, 1) + " billion years");
    // The clamp keeps the star indexes below inside the record's arrays when the count is damaged;
    // a count of 0 still lists one star.
    const int stars = std::clamp<int>(system.star_count, 1, kMaxStars);
    std::string starList;
    for (int i = 1; i <= stars; ++i) {
        const size_t s = static_cast<size_t>(i - 1);
        const std::string text = StarText(system.star_type[s], system.star_subclass[s]);
        // A type without a text is shown by its code, so the list keeps one entry per star.
        starList += (starList.empty() ? "" : ", ") + (text.empty() ? display::UnknownCode(system.star_type[s]) : text);
    }
    doc.field("Stars", fmt::format("{}: {}", stars, starList));
    AddOverview(doc, files, system);
    for (int i = 1; i <= stars; ++i) AddStar(doc, files, system, i, game_system);
    AddHistory(doc, files, EventsOfSystem(files.chronicle(), number));
    return doc;
}

SystemRecord ReadSystem(SectorFiles& files, int32_t number) {
    const auto system = files.sun.read(number);
    if (!system) {
        throw Error(fmt::format("System {} is not in the sector {} ({} systems)", number, files.base, files.sun.count()));
    }
    return *system;
}

}  // namespace

// The arguments are checked before the sector is opened, and the log is rendered in full before
// WriteFile is called. A bad option or a missing system therefore throws while an existing log
// file is still untouched.
void main_starlog(const std::string& base, const std::string& log_file, int32_t system, uint8_t game_system,
                  uint8_t output, Existing existing) {
    CheckGameSystem(game_system);
    CheckOutputKind(output, true);
    // Only printing can do without a file name, since that branch returns before anything is
    // written.
    if (output != kOutputPrinter && log_file.empty()) throw Error("No log file name was given");
    SectorFiles files(base);
    const SystemRecord record = ReadSystem(files, system);
    const Document doc = SystemLog(files, record, system, game_system);
    if (output == kOutputPrinter) {
        // The sheet's name becomes the suggested PDF file name: "System 12", never a colon.
        Print(doc, "System " + std::to_string(system));
        return;
    }
    WriteFile(log_file, RenderFor(doc, output), existing);
}

namespace {

// Shared by both alien log functions. It returns the finished text, so an unknown race or a bad
// option throws before either caller has written anything.
std::string AlienLogText(const std::string& base, uint16_t race, uint8_t game_system, uint8_t output) {
    CheckGameSystem(game_system);
    CheckOutputKind(output, false);
    SectorFiles files(base);
    const auto record = files.aln.read(race);
    if (!record) throw Error(fmt::format("Race {} is not in the sector {} ({} races)", race, base, files.aln.count()));
    const std::string name = Utf8(record->name);
    Document doc(fmt::format("Alien log: {}", name.empty() ? "Race " + std::to_string(race) : name));
    const std::string sector = SectorName(base);
    doc.field("Sector", sector.empty() ? "(unnamed)" : sector);
    doc.field("Rule set", std::string(display::GameSystemTitle(game_system)));
    AddRaceFull(doc, files, *record, race, game_system);
    return RenderFor(doc, output);
}

}  // namespace

void main_alienlog(const std::string& base, uint16_t race, uint8_t game_system, uint8_t output, std::ostream& log) {
    const std::string text = AlienLogText(base, race, game_system, output);
    // A stream reports failure through its state, not its cause. Clearing errno first keeps a
    // value left by some earlier call from being reported as the reason.
    errno = 0;
    log.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Buffered text may fail only when it is pushed out, so the flush has to come before the state
    // is tested.
    log.flush();
    if (!log) {
        // Copied at once, because formatting the message below may itself change errno.
        const int cause = errno;
        throw IoError("write", fmt::format("the alien {} log", KindWord(output)),
                      cause != 0 ? std::string(std::strerror(cause)) : "the output stream failed");
    }
}

void write_alienlog(const std::string& base, uint16_t race, uint8_t game_system, uint8_t output,
                    const std::string& log_file, Existing existing) {
    // Tested first, so a missing name fails without opening the sector or building the log.
    if (log_file.empty()) throw Error("No log file name was given");
    WriteFile(log_file, AlienLogText(base, race, game_system, output), existing);
}

}  // namespace tharnex
