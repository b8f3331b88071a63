// locatrix-screens OUTDIR [SECTOR]: the search window; with a sector a query with its results
// on the map, then a route drawn on the map, and the same route preferring trade lanes.
#include <QCheckBox>
#include <QLineEdit>
#include <cmath>

#include "locatrix/search/command_line.h"
#include "locatrix/window/locatrix_window.h"
#include "ui/program_window.h"
#include "ui/screens.h"

namespace {

// The first system 15 to 25 pc from system 0, so the route has a few hops.
int64_t RouteEnd(const locatrix::SectorIndex& ix) {
    for (int64_t s = 1; s < ix.systemCount(); ++s) {
        const double dx = ix.x[s] - ix.x[0], dy = ix.y[s] - ix.y[0], dz = ix.z[s] - ix.z[0];
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d >= 15 && d <= 25) return s;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return ui::RunScreens(locatrix::kProgram, {"[SECTOR]", 0, 1}, argc, argv, [](ui::ScreensRun& run) {
        LocatrixWindow window(run.ui);
        ui::ShowFitted(window, LocatrixWindow::kSize);
        run.save(window, "locatrix.png");
        if (run.args.empty()) return 0;
        if (!window.openSector(QString::fromStdString(run.args[0]))) return 1;
        window.QueryEdit->setText("find=systems type=\"Gas Giant\" within=12:system:0");
        window.runQuery();
        window.showOnMap();
        run.save(window, "locatrix-results.png");
        window.FromEdit->setText("0");
        window.ToEdit->setText(QString::number(RouteEnd(*window.sectorIndex())));
        window.JumpEdit->setText("3");
        window.findRoute();
        run.save(window, "locatrix-route.png");
        window.LanesBox->setChecked(true);
        window.findRoute();
        run.save(window, "locatrix-route-lanes.png");
        return 0;
    });
}
