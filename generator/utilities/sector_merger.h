#pragma once
// Appends a second sector to a main one: systems, planets, moons and races with every record
// link shifted, then the notes. Headers, colonies, contacts and empires stay as they are, so the
// added worlds come without their colony marks.
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Both names lead to the same sector.
class SameSectorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MergeHooks {
    // Called before each file of the main sector is written (".pln", ".mon", ".aln", ".sun",
    // ".cmt", in that order: .sun commits the systems); a throw there acts like a failed write.
    std::function<void(std::string_view extension)> beforeWrite;
};

// What a merge found that the user should know: worlds of the added sector that lost their
// colony mark (its colonies stay behind), and cells that now hold a system of each sector.
struct MergeSummary {
    int64_t clearedColonies = 0;
    int64_t sharedCells = 0;
    std::array<int16_t, 3> firstSharedCell{};  // x, y, z of the first added system on a taken cell
};

// The lines to show after "The 2 sectors have been merged"; none for a plain merge.
std::vector<std::string> MergeNotes(const MergeSummary& s);

// Merges addBase into mainBase. Before anything is written both sectors are read through and
// every shifted link is checked; a failure after that truncates the main sector's files back
// to their sizes before the merge and rethrows. So any IoError or RangeError leaves the main
// sector as it was; SameSectorError is thrown before anything is touched. The merge holds the
// main sector's writer lock (SectorBusy, nothing written, when another program has it).
MergeSummary MergeSectors(const std::string& mainBase, const std::string& addBase, const MergeHooks& hooks = {});
