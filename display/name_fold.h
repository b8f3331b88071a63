#pragma once
// Names as a game master types them: whatever the case, with or without the accents that the
// generated names are full of. Every lookup of a record by name goes through here, so "mekfak",
// "MEKFAK" and "Mëkfak" find the same world in every program.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace display {

// Lower case without diacritics, UTF-8 in and out: "Mëkfak" -> "mekfak", "Œlk" -> "oelk",
// "Straße" -> "strasse", "Þorn" -> "thorn". Combining accents are dropped; other characters
// stay as they are.
std::string FoldName(std::string_view utf8);

// How a folded name answers a folded text.
enum class NameFit { None, Inside, Prefix, Whole };
NameFit FitOf(std::string_view foldedName, std::string_view foldedText);

// The one record a typed name means among those offered: the only record whose whole name it
// is, else the only one whose name starts with it. Record numbers are the caller's.
class NamePick {
public:
    explicit NamePick(std::string_view typedUtf8);
    void offer(int64_t record, std::string_view utf8Name);
    // Nothing when no name fits or several fit equally well.
    std::optional<int64_t> chosen() const;
    // The records that fit best (whole names, else prefixes), in the order offered.
    const std::vector<int64_t>& best() const { return whole_.empty() ? prefix_ : whole_; }

private:
    std::string text_;
    std::vector<int64_t> whole_, prefix_;
};

}  // namespace display
