// marchant-screens OUTDIR [SECTOR]: the window, and with a sector the forces raised (never
// written) and every tab shown for the race with the biggest navy; the order-of-battle sheet
// is also printed to PDF.
#include <QPageSize>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>

#include "marchant/forces/command_line.h"
#include "marchant/window/marchant_window.h"
#include "ui/program_window.h"
#include "ui/screens.h"

int main(int argc, char** argv) {
    return ui::RunScreens(marchant::kProgram, {"[SECTOR]", 0, 1}, argc, argv, [](ui::ScreensRun& run) {
        MarchantWindow window(run.ui);
        ui::ShowFitted(window, MarchantWindow::kSize);
        run.save(window, "marchant.png");
        if (run.args.empty()) return 0;
        window.setSector(QString::fromStdString(run.args[0]));
        if (!window.raise()) return 1;
        run.save(window, "marchant-oob.png");
        // A ship class picked in the tree.
        if (QTreeWidgetItem* classes = window.oobTree->topLevelItem(1); classes && classes->childCount() > 2) {
            window.oobTree->setCurrentItem(classes->child(2));
        }
        window.tabs->setCurrentIndex(1);
        run.save(window, "marchant-class.png");
        window.tabs->setCurrentIndex(2);
        run.save(window, "marchant-map.png");
        window.tabs->setCurrentIndex(3);
        run.save(window, "marchant-wars.png");
        window.tabs->setCurrentIndex(4);
        run.save(window, "marchant-sheet.png");
        QPdfWriter pdf(QString::fromStdString((run.out / "marchant-sheet.pdf").string()));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QTextDocument doc;
        doc.setHtml(window.sheetView->toHtml());
        doc.print(&pdf);
        return 0;
    });
}
