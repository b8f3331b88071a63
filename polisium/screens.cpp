// polisium-screens OUTDIR [SECTOR]: the window, and with a sector the history built (never
// written) and shown at an early turn and at the last, then the empire and contact tables, and
// the chronicle, and the trade of the colonies on disk (computed, never stored): its lanes and its table.
#include <QTabWidget>
#include <QTableWidget>

#include "polisium/history/command_line.h"
#include "polisium/window/polisium_window.h"
#include "ui/program_window.h"
#include "ui/screens.h"

int main(int argc, char** argv) {
    return ui::RunScreens(polisium::kProgram, {"[SECTOR]", 0, 1}, argc, argv, [](ui::ScreensRun& run) {
        PolisiumWindow window(run.ui);
        ui::ShowFitted(window, PolisiumWindow::kSize);
        run.save(window, "polisium.png");
        if (run.args.empty()) return 0;
        window.setSector(QString::fromStdString(run.args[0]));
        if (!window.buildHistory()) return 1;
        const int turns = window.history()->turns;
        window.setTurn(turns / 3);
        run.save(window, "polisium-map-early.png");
        window.setTurn(turns);
        run.save(window, "polisium-map-end.png");
        window.tabs->setCurrentIndex(1);
        run.save(window, "polisium-empires.png");
        window.tabs->setCurrentIndex(2);
        run.save(window, "polisium-contacts.png");
        window.setTurn(turns / 2);
        window.tabs->setCurrentIndex(window.tabs->indexOf(window.chronicleTable));
        run.save(window, "polisium-chronicle.png");
        window.setTurn(turns);
        if (window.computeTrade(false)) {
            window.tabs->setCurrentIndex(0);
            run.save(window, "polisium-trade-lanes.png");
            window.tabs->setCurrentIndex(3);
            run.save(window, "polisium-trade.png");
        }
        return 0;
    });
}
