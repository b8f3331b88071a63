/*
 * Checks the Sector Merger and Colonies Report dialogs against real sector files built in the test
 * root. Choosers are answered from a queue in ui in the order the dialog asks, and results are
 * read from the recorded messages and from disk. The merger test is one sequence on the same main
 * sector: a good merge, a refused merge into itself and a failed write, so each step relies on
 * what the one before left.
 */
#include "generator/launcher/utility_dialogs.h"

#include <fstream>
#include <iterator>

#include "common/errors.h"
#include "launcher_fixture.h"
#include "sector/sector_files.h"

namespace {

// Returns the exact bytes, which lets two readings of a sector file be compared; an unreadable
// file gives an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LauncherTest, MergerReportsTheMergeAndStaysOpen) {
    const std::string main = MakeSector("main", 2);
    const std::string add = MakeSector("add", 3);
    auto launcher = Start();
    auto* merger = launcher->merger;
    EXPECT_EQ(merger->windowTitle(), "Sector Merger ");
    merger->show();

    // Nothing chosen yet: OK asks for both sectors.
    ui.answers.push_back(ChosenFile{QString::fromStdString(main + ".sun"), 0});
    ui.answers.push_back(ChosenFile{QString::fromStdString(add + ".sun"), 0});
    merger->Button1->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Info");
    // Both sectors were swept from the same origin: the message says so after its first line.
    EXPECT_TRUE(ui.messages[0].text.startsWith("The 2 sectors have been merged\n\n4 systems of the added sector lie on "
                                               "cells the main sector already holds (the first at (0,0,0))"))
        << ui.messages[0].text.toStdString();
    EXPECT_EQ(merger->Edit1->text(), QString::fromStdString(main));
    // Sizes 2 and 3 give 4 and 9 systems. Systems on cells already held are reported but still
    // added, so the total is 13.
    EXPECT_EQ(CountRecords(main).systems, 4 + 9);
    EXPECT_TRUE(merger->isVisible());

    ui.messages.clear();
    merger->MergeAddBase = merger->MergeMainBase;
    merger->Button1->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_EQ(ui.messages[0].text, "A sector cannot be merged into itself");
    EXPECT_EQ(CountRecords(main).systems, 13);

    // A failed write leaves the main sector as it was.
    ui.messages.clear();
    // Read after the first merge, so it holds the 13 systems that must survive the failure.
    const std::string sunBefore = ReadText(main + ".sun");
    merger->MergeAddBase = QString::fromStdString(add);
    // The hook gets the extension of the file about to be written. Throwing at .cmt acts like a
    // full disk in the middle of the merge.
    merger->hooks.beforeWrite = [&](std::string_view e) {
        if (e == ".cmt") throw IoError("write", main + ".cmt", ENOSPC);
    };
    merger->Button1->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_TRUE(ui.messages[0].text.startsWith("The merge failed and nothing was changed."));
    // Compares bytes rather than a record count, so a changed record would show as well.
    EXPECT_EQ(ReadText(main + ".sun"), sunBefore);

    merger->Button2->click();
    EXPECT_FALSE(merger->isVisible());
}

TEST_F(LauncherTest, ColoniesReportWritesTheChosenLog) {
    const std::string sector = MakeSector("col", 2);
    auto launcher = Start();
    auto* dialog = launcher->coloniesReport;
    // The sector comes first and the log second, in the order OK asks for them.
    ui.answers.push_back(ChosenFile{QString::fromStdString(sector + ".sun"), 0});
    ui.answers.push_back(ChosenFile{Path("log/colonies.log"), 0});
    dialog->Edit2->setText("0");
    dialog->OKBtn->click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ReadText(root / "log" / "colonies.log").starts_with("   Colonies owned by Race [     0 ]\n"));
    ASSERT_EQ(ui.chooserCalls.size(), 2u);
    for (const auto& call : ui.chooserCalls) EXPECT_EQ(call.fileName, "ColonyLog");

    // A sector that is gone: the input/output error in a box.
    fs::remove(sector + ".col");
    // No more answers are queued; this run uses the names chosen the first time and fails on the
    // removed .col file.
    dialog->OKBtn->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error");
}

}  // namespace
