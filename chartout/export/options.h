#pragma once
// What an export writes: formats, record kinds, region, places. Parsed from the command line
// and filled by the window alike.
#include "common/output_file.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace chartout {

class Writer;
struct ExportOptions;

// A new format is one enumerator, one row of kFormats (options.cpp) and its writer; the
// window, the command line and their texts follow the table.
enum class Format : uint8_t { Chv, Stc, Ssc, StarPlot, Csv, Json, JsonLines, MapSvg, MapPng, Poster, Booklet, SectorFile, Chronicle };
inline constexpr size_t kFormatCount = static_cast<size_t>(Format::Chronicle) + 1;

struct FormatInfo {
    Format format;
    const char* key;    // command-line name
    const char* label;  // window label
    std::unique_ptr<Writer> (*make)(const ExportOptions& o, const std::string& sectorName);
};
// Every format, in enumerator order.
extern const std::span<const FormatInfo, kFormatCount> kFormats;
const FormatInfo& FormatOf(Format f);
// "chv, stc, ..., jsonl": the command-line names, for help and error texts.
std::string FormatKeys();

// Record kinds a user can leave out.
struct Include {
    bool systems = true, stars = true, planets = true, moons = true, races = true, colonies = true;
    bool trade = true;  // the stored trade's worlds and lanes, when the sector has a current one
    bool forces = true;  // the stored forces (navies, classes, fleets, garrisons, battles), when the sector has them
};

struct Region {
    enum class Kind { All, Box, Sphere } kind = Kind::All;
    int lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};  // box corners, cells (parsecs), inclusive
    double centre[3] = {0, 0, 0};               // sphere centre, cells (parsecs)
    double radius = 0;                          // sphere radius, parsecs
    bool contains(int x, int y, int z) const;
    std::string text() const;                   // for summaries and file comments
};

struct ExportOptions {
    std::string sector;   // base name (a path without extension; a trailing .sun is dropped)
    std::string outDir;
    std::vector<Format> formats;
    Include include;
    Region region;
    std::string map;      // the flat map's settings (chartout/export/maps.h), "" = defaults
    // Refuse: no file an earlier export left is replaced (looked at again as the files are put
    // in place, under the folder's lock).
    Existing existing = Existing::Replace;
};

// Parsers for the command-line values; nullopt with `error` set on a bad value.
std::optional<std::vector<Format>> ParseFormats(const std::string& text, std::string& error);
std::optional<Include> ParseInclude(const std::string& text, std::string& error);
std::optional<Region> ParseRegion(const std::string& text, std::string& error);

// "base.sun" -> "base"; anything else unchanged.
std::string SectorBase(const std::string& path);

}  // namespace chartout
