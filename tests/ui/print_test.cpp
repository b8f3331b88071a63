// The printed system sheet: the HTML log laid out by Qt's rich text, columns kept.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <set>

#include "tests/tharnex/fixture.h"
#include "tharnex/tharnex.h"
#include "ui/ui_services.h"

namespace {

std::string PrintedSheet(const std::string& base, int32_t system, std::string* title) {
    std::string sheet;
    tharnex::set_print_sink([&](const std::string& t, const std::string& s) {
        *title = t;
        sheet = s;
    });
    tharnex::main_starlog(base, "", system, tharnex::kStandard, tharnex::kOutputPrinter);
    tharnex::set_print_sink({});
    return sheet;
}

std::vector<QTextTable*> Tables(QTextDocument& document) {
    std::vector<QTextTable*> tables;
    std::set<QTextTable*> seen;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        QTextCursor cursor(b);
        if (QTextTable* t = cursor.currentTable(); t && seen.insert(t).second) tables.push_back(t);
    }
    return tables;
}

// Where the text of a cell starts and ends on the laid-out page.
QRectF CellRect(QTextDocument& document, QTextTable* table, int row, int column) {
    const QTextBlock block = table->cellAt(row, column).firstCursorPosition().block();
    const QRectF box = document.documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineAt(0);
    return QRectF(box.left() + line.naturalTextRect().left(), box.top(), line.naturalTextWidth(), box.height());
}

}  // namespace

TEST(PrintedSheet, IsTheHtmlLogAndKeepsItsColumnsAligned) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    std::string title;
    const std::string sheet = PrintedSheet(s.base, 0, &title);
    ASSERT_EQ(sheet.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(SheetName(QString::fromStdString(title)), "System 0");

    QTextDocument document;
    LayOutSheet(document, QString::fromStdString(sheet));
    EXPECT_FALSE(document.toPlainText().contains("<table"));  // laid out, not shown as source
    const std::vector<QTextTable*> tables = Tables(document);
    ASSERT_FALSE(tables.empty());
    // The overview: a header and one row per body, every column's text starting (left-aligned
    // columns) or ending (right-aligned ones) on one vertical line, whatever the cell's width.
    QTextTable* overview = nullptr;
    for (QTextTable* t : tables) {
        if (t->cellAt(0, 1).firstCursorPosition().block().text() == "Body") overview = t;
    }
    ASSERT_NE(overview, nullptr);
    ASSERT_GE(overview->rows(), 4);
    const int type = 2, diameter = 3;
    ASSERT_EQ(overview->cellAt(0, diameter).firstCursorPosition().block().text(), "Diameter");
    for (int row = 2; row < overview->rows(); ++row) {
        EXPECT_NEAR(CellRect(document, overview, row, type).left(), CellRect(document, overview, 1, type).left(), 0.5) << row;
        if (overview->cellAt(row, diameter).firstCursorPosition().block().text() == "-") continue;
        EXPECT_NEAR(CellRect(document, overview, row, diameter).right(), CellRect(document, overview, 1, diameter).right(), 0.5)
            << row;
    }
    // Different widths in the right-aligned column, or the check above proves nothing.
    EXPECT_NE(CellRect(document, overview, 1, diameter).width(), CellRect(document, overview, 2, diameter).width());
}

TEST(PrintedSheet, NamesAreFitForAFile) {
    EXPECT_EQ(SheetName("System 12"), "System 12");
    EXPECT_EQ(SheetName("System log: A/B"), "System log- A-B");
    EXPECT_EQ(SheetName(":"), "-");
    EXPECT_EQ(SheetName(".."), "Sheet");
}
