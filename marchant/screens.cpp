// Renders marchant's window offscreen into PNG files for reviewing the layout:
// marchant-screens OUTDIR [SECTOR]. With a sector the forces are raised (never written) and
// every tab is shown for the race with the biggest navy; the order-of-battle sheet is also
// printed to PDF.
#include <QApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTextBrowser>
#include <cstdio>
#include <filesystem>

#include "common/std_streams.h"
#include "marchant/window/marchant_window.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: marchant-screens OUTDIR [SECTOR]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    ScriptedUiServices ui;
    MarchantWindow window(ui);
    window.resize(1280, 760);
    window.show();
    app.processEvents();
    auto save = [&](const char* name) {
        app.processEvents();
        window.grab().save(QString::fromStdString((out / name).string()));
    };
    save("marchant.png");
    if (argc == 3) {
        window.setSector(argv[2]);
        if (window.raise()) {
            save("marchant-oob.png");
            // A ship class picked in the tree.
            QTreeWidgetItem* classes = window.oobTree->topLevelItem(1);
            if (classes && classes->childCount() > 2) window.oobTree->setCurrentItem(classes->child(2));
            window.tabs->setCurrentIndex(1);
            save("marchant-class.png");
            window.tabs->setCurrentIndex(2);
            save("marchant-map.png");
            window.tabs->setCurrentIndex(3);
            save("marchant-wars.png");
            window.tabs->setCurrentIndex(4);
            save("marchant-sheet.png");
            QPdfWriter pdf(QString::fromStdString((out / "marchant-sheet.pdf").string()));
            pdf.setPageSize(QPageSize(QPageSize::A4));
            QTextDocument doc;
            doc.setHtml(window.sheetView->toHtml());
            doc.print(&pdf);
        }
    }
    for (const auto& m : ui.messages)
        std::fprintf(stderr, "%s: %s\n", m.caption.toUtf8().constData(), m.text.toUtf8().constData());
    return 0;
}
