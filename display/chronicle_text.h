#pragma once
// The chronicle's texts: each kind's title and sentence, each cause's words, and the names of
// the races, worlds and systems an event speaks of. Every program that shows events uses them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sector/chronicle.h"

namespace display {

// "Colony founded".
const char* EventTitle(EventKind kind);
// "a world their people live on in the open"; empty for none.
const char* CauseText(EventCause cause);

// How a reader names what an event speaks of.
struct ChronicleNames {
    std::function<std::string(uint16_t race)> race;                    // "Deelai", "Race 4"
    std::function<std::string(uint8_t kind, int32_t world)> world;     // "Vega II (planet 12)"
    std::function<std::string(int32_t system)> system;                 // "Vega (system 3)"
};
// Names read from the sector's records as they are asked for (a damaged link is named by its
// number alone); the reader keeps the files open while it lives.
std::shared_ptr<ChronicleNames> SectorChronicleNames(const std::string& base);
// Names by number alone ("Race 4", "planet 12", "system 3").
ChronicleNames NumberNames();

// "The Deelai take Vega II (planet 12) in Vega (system 3) from the Kir (their technology
// outmatched its defenders)."
std::string EventText(const Event& e, const ChronicleNames& names);
// "2250: " + EventText, the form of a chronicle's line.
std::string EventLine(const Event& e, const ChronicleNames& names);

}  // namespace display
