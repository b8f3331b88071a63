// chartout-screens OUTDIR [SECTOR]: the exporter's window, and with a sector a finished export.
#include <QCheckBox>
#include <QComboBox>

#include "chartout/export/command_line.h"
#include "chartout/window/export_window.h"
#include "ui/program_window.h"
#include "ui/screens.h"

using namespace chartout;

// The screens share one window, so each picture shows the state left by the steps before it.
int main(int argc, char** argv) {
    return ui::RunScreens(kChartout, {"[SECTOR]", 0, 1}, argc, argv, [](ui::ScreensRun& run) {
        ExportWindow window(run.ui);
        window.setOutDir(QString::fromStdString((run.out / "export").string()));
        ui::ShowFitted(window, ExportWindow::kSize);
        run.save(window, "chartout.png");
        // Index 1 also turns regionStack to the box page through the combo's signal.
        window.regionCombo->setCurrentIndex(1);
        run.save(window, "chartout-box.png");
        if (!run.args.empty()) {
            // form() reads this index, so the export covers the whole sector rather than the
            // untouched box.
            window.regionCombo->setCurrentIndex(0);
            window.setSector(QString::fromStdString(run.args[0]));
            for (auto* b : window.formatBoxes) b->setChecked(true);
            // Returns only when the export has ended, so the picture shows its outcome.
            window.runExport();
            run.save(window, "chartout-done.png");
        }
        return 0;
    });
}
