#pragma once
// Appends a second sector to a main one: systems, planets, moons and races with every record
// link shifted, then the notes. Headers, colonies, contacts and empires stay as they are.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Merges addBase into mainBase. Before anything is written both sectors are read through and
// every shifted link is checked; a failure after that truncates the main sector's files back
// to their sizes before the merge and rethrows. So any IoError or RangeError leaves the main
// sector as it was; SameSectorError is thrown before anything is touched. The merge holds the
// main sector's writer lock (SectorBusy, nothing written, when another program has it).
void MergeSectors(const std::string& mainBase, const std::string& addBase, const MergeHooks& hooks = {});
