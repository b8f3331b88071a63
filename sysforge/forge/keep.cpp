/*
 * Finds the systems already standing in a cell and appends a forged one to the sector. Callers
 * look with SystemsAt first and can hand the result to KeepSystem, which opens the writer, looks
 * again and then appends. OccupiedText alone words the occupied cell, so the question and the
 * exception agree.
 */
#include "sysforge/forge/keep.h"

#include <filesystem>

#include "sector/sector_writer.h"
#include "sector/record_access.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "sector/text.h"

namespace forge {

std::vector<int64_t> SystemsAt(const std::string& base, const Coordinates& at) {
    std::vector<int64_t> found;
    RecordStream<SystemRecord> systems(SectorPath(base, ext::Sun));
    SystemRecord s;
    while (systems.next(s)) {
        if (s.x == at.x && s.y == at.y && s.z == at.z) found.push_back(systems.index());
    }
    return found;
}

std::string OccupiedText(const Coordinates& at, const std::vector<int64_t>& records) {
    std::string list;
    // Lists five numbers at most: records 1 to 7 read "(records 1, 2, 3, 4, 5, ...)".
    for (size_t i = 0; i < records.size() && i < 5; ++i) list += (i ? ", " : "") + std::to_string(records[i]);
    if (records.size() > 5) list += ", ...";
    return "The sector already has a system at " + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
           std::to_string(at.z) + (records.size() == 1 ? " (record " : " (records ") + list +
           ").";
}

std::string OccupiedQuestion(const Coordinates& at, const std::vector<int64_t>& records) {
    return OccupiedText(at, records) + " Add another one there?";
}

CellOccupied::CellOccupied(const Coordinates& at, const std::vector<int64_t>& records)
    : std::runtime_error(OccupiedText(at, records)) {}

KeptSystem KeepSystem(const std::string& base, const SystemUnit& unit, const std::vector<int64_t>* acceptedThere) {
    // Record strings are Windows-1252; a file name without that form gives a plain one.
    const std::string name = Utf8ToCp1252(std::filesystem::path(base).filename().string()).value_or("sysforge");
    SectorWriter writer(base, name, SectorStart::Append);
    if (acceptedThere && !writer.isNew()) {
        // Looked at again under the lock: a system another program put in the cell since the
        // question was asked is not added to unasked.
        const Coordinates at{unit.system.x, unit.system.y, unit.system.z};
        const std::vector<int64_t> there = SystemsAt(base, at);
        // The sizes are compared, not the record numbers: one system accepted and two found
        // throws, one and one goes on.
        if (there.size() > acceptedThere->size()) throw CellOccupied(at, there);
    }
    SectorAppender& files = writer.files();
    KeptSystem kept;
    // Must be read before the append: the end of the systems so far is the number the new record
    // gets, so after records 0 to 11 it is 12.
    kept.record = EndsOf(files).systems;
    kept.counts = AppendSystem(files, unit);
    writer.committed();
    writer.close();
    return kept;
}

}  // namespace forge
