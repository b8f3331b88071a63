#include "display/name_fold.h"

#include <gtest/gtest.h>

namespace display {
namespace {

TEST(FoldName, CaseAndAccentsGo) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Mëkfak", "mekfak"},        {"MËKFAK", "mekfak"},        {"mekfak", "mekfak"},
        {"Ÿsolde Šárka", "ysolde sarka"}, {"Œlk Straße", "oelk strasse"}, {"Þorn Ærø", "thorn aero"},
        {"Žižkov Ñandú", "zizkov nandu"}, {"Me\xCC\x88kfak", "mekfak"},  // e + combining diaeresis
        {"3×4 Ω", "3×4 Ω"},          {"", ""},                    {"\xE9t\xE9", "ete"},  // stray Windows-1252 bytes
    };
    for (const auto& c : cases) EXPECT_EQ(FoldName(c.in), c.out) << c.in;
}

TEST(NamePick, AWholeNameOrAUniquePrefixChoosesOneRecord) {
    const std::vector<std::pair<int64_t, const char*>> names = {
        {0, "Mëkfak"}, {1, "Mekfak Prime"}, {2, "Alshaba"}, {3, "Alsheth"}, {4, "Umbra"}, {5, "Ümbra"}};
    const struct {
        const char* typed;
        std::optional<int64_t> chosen;
        std::vector<int64_t> best;
    } cases[] = {
        {"mekfak", 0, {0}},            // the whole name beats a longer one that starts so
        {"MEKFAK P", 1, {1}},          // a unique prefix
        {"alsha", 2, {2}},             //
        {"als", std::nullopt, {2, 3}}, // two names start so: nothing is chosen
        {"umbra", std::nullopt, {4, 5}},  // the same name twice once folded
        {"xyz", std::nullopt, {}},     //
        {"  alsheth ", 3, {3}},        // blanks around the text are no part of it
        {"", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        NamePick pick(c.typed);
        for (const auto& [record, name] : names) pick.offer(record, name);
        EXPECT_EQ(pick.chosen(), c.chosen) << c.typed;
        EXPECT_EQ(pick.best(), c.best) << c.typed;
    }
}

TEST(FitOf, WholePrefixInside) {
    EXPECT_EQ(FitOf("mekfak", "mekfak"), NameFit::Whole);
    EXPECT_EQ(FitOf("mekfak prime", "mekfak"), NameFit::Prefix);
    EXPECT_EQ(FitOf("old mekfak", "mekfak"), NameFit::Inside);
    EXPECT_EQ(FitOf("mek", "mekfak"), NameFit::None);
    EXPECT_EQ(FitOf("mekfak", ""), NameFit::None);
}

}  // namespace
}  // namespace display
