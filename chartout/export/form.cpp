/*
 * Turns the window's fields into ExportOptions, or returns nothing along with a message for the
 * first problem found. The map settings are tested first, then sector, folder and formats, and
 * last the region, so mending one field can bring up the next message. On success the message is
 * left as it was.
 */
#include "chartout/export/form.h"

#include <algorithm>

#include "chartout/export/maps.h"

namespace chartout {

std::optional<ExportOptions> BuildOptions(const ExportForm& f, std::string& message) {
    ExportOptions o;
    o.sector = SectorBase(f.sector);
    o.outDir = f.outDir;
    // The formats come out in table order, whatever order they were ticked in.
    for (size_t i = 0; i < f.formats.size(); ++i)
        if (f.formats[i]) o.formats.push_back(kFormats[i].format);
    o.include = f.include;
    o.map = f.map;
    if (std::string error; !ParseMapSettings(f.map, error)) {
        message = "Map settings: " + error + ".";
        return std::nullopt;
    }
    if (o.sector.empty()) {
        message = "Choose a sector to export.";
        return std::nullopt;
    }
    if (o.outDir.empty()) {
        message = "Choose the folder the files go to.";
        return std::nullopt;
    }
    if (o.formats.empty()) {
        message = "Choose at least one format.";
        return std::nullopt;
    }
    if (f.regionKind == 1) {
        o.region.kind = Region::Kind::Box;
        for (int a = 0; a < 3; ++a) {
            // The corners may be given either way round: x from 10 to -5 becomes lo -5 and hi 10.
            o.region.lo[a] = std::min(f.box[static_cast<size_t>(a)], f.box[static_cast<size_t>(a + 3)]);
            o.region.hi[a] = std::max(f.box[static_cast<size_t>(a)], f.box[static_cast<size_t>(a + 3)]);
        }
    } else if (f.regionKind == 2) {
        // A radius of 0 is accepted.
        if (f.sphere[3] < 0) {
            message = "The radius must not be negative.";
            return std::nullopt;
        }
        o.region.kind = Region::Kind::Sphere;
        for (int a = 0; a < 3; ++a) o.region.centre[a] = f.sphere[static_cast<size_t>(a)];
        o.region.radius = f.sphere[3];
    }
    return o;
}

}  // namespace chartout
