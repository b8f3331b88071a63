// browser-screens OUTDIR SECTOR: the browser's five pages and the empire window of a sector,
// and the sector map (top and rotated views).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QSlider>
#include <QTabBar>
#include <map>

#include "browser/browser_window.h"
#include "browser/navigation.h"
#include "browser/page_widgets.h"
#include "pictures/jpeg_loader.h"
#include "sector/chronicle.h"
#include "sector/record_access.h"
#include "browser/tharnex_library.h"
#include "starmap/map_widget.h"
#include "browser/command_line.h"
#include "sector/sector_base.h"
#include "ui/screens.h"
#include "ui/window_place.h"

namespace {

// Caps a search at records 0 to 1999.
constexpr int kScanLimit = 2000;

// The first record of a page that shows most: a planet with moons, a system of several stars.
int32_t Interesting(const std::string& base, PageKind kind) {
    if (kind == PageKind::Planets) {
        RecordReader<PlanetRecord> pln(base + PlanetRecord::kExtension);
        for (int32_t i = 0; i < kScanLimit; ++i) {
            auto p = pln.read(i);
            if (!p) break;
            if (p->moon_count > 0 && p->characteristics != CharacteristicSet{}) return i;
        }
    }
    if (kind == PageKind::Stars && !HasChronicle(base)) {
        RecordReader<SystemRecord> sun(base + SystemRecord::kExtension);
        for (int32_t i = 0; i < kScanLimit; ++i) {
            auto s = sun.read(i);
            if (!s) break;
            if (s->star_count >= 2) return i;
        }
    }
    // The race, the colony and the system with the most history to show.
    const Chronicle chronicle = [&] {
        try {
            return ReadChronicle(base);
        } catch (const std::exception&) {
            return Chronicle{};
        }
    }();
    std::map<int32_t, int> counts;
    for (const Event& e : chronicle.events) {
        if (kind == PageKind::Aliens && e.race != kNoRace) ++counts[e.race];
        if (kind == PageKind::Colony && e.kind == EventKind::kColonyCaptured && e.colony >= 0) counts[e.colony] += 10;
        if (kind == PageKind::Colony && e.colony >= 0) ++counts[e.colony];
        if (kind == PageKind::Stars && e.system >= 0) ++counts[e.system];
    }
    int32_t best = 0;
    int most = 0;
    for (const auto& [n, count] : counts) {
        if (count > most) best = n, most = count;
    }
    return best;
}

// The turn before the colony first changed hands, taken or breaking away (the present's when
// it never did).
int BeforeItChangedHands(const std::string& base, int32_t colony) {
    try {
        const Chronicle chronicle = ReadChronicle(base);
        for (const Event& e : chronicle.events) {
            const bool changed = e.kind == EventKind::kColonyCaptured || e.kind == EventKind::kColonyBreaksAway;
            if (changed && e.colony == colony) return std::max(0, e.turn - 1);
        }
        return chronicle.calendar.present_turn;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    return ui::RunScreens(kBrowser, {"SECTOR", 1, 1}, argc, argv, [](ui::ScreensRun& run) {
        const std::string base = SectorBaseOf(run.args[0]);
        run.ui.answers.push_back(ChosenFile{QString::fromStdString(base + ".sun"), 0});
        TharnexLibrary library;
        BrowserWindow window(run.ui, library, LoadJpeg, run.out / "screens.ini");
        if (!window.FormCreate()) return 1;
        ui::ShowFitted(window, QSize(786, 586));
        const char* names[] = {"planets", "moons", "stars", "aliens", "colony"};
        for (int i = 0; i < kPageCount; ++i) {
            const auto kind = static_cast<PageKind>(i + 1);
            window.TabSet->setCurrentIndex(i);
            window.Edit110->setText(QString::number(Interesting(base, kind)));
            run.save(window, std::string(names[i]) + ".png");
        }
        window.TabSet->setCurrentIndex(PageSlot(PageKind::Aliens));
        window.findChild<QPushButton*>("Button10")->click();
        QApplication::processEvents();
        if (window.empireWindow()->isVisible()) run.save(*window.empireWindow(), "empire.png");
        // The timeline, its map a third of the way into the history.
        window.findChild<QPushButton*>("TimelineBtn")->click();
        if (TimelineWindow* timeline = window.timelineWindow()) {
            ui::ShowFitted(*timeline, QSize(900, 560));
            timeline->kindCombo->setCurrentIndex(timeline->kindCombo->findText("War declared"));
            run.save(*timeline, "timeline.png");
            timeline->kindCombo->setCurrentIndex(0);
        }
        // The sector map, from the top and turned, with the system on show marked.
        window.TabSet->setCurrentIndex(PageSlot(PageKind::Stars));
        window.navigation()->showMap();
        if (StarMapView* map = window.navigation()->mapWindow()) {
            QApplication::processEvents();
            map->setView(MapView::Top);
            run.save(*map, "map_top.png");
            map->setView(MapView::Free);
            run.save(*map, "map_rotated.png");
            if (TimelineWindow* timeline = window.timelineWindow()) {
                map->setView(MapView::Top);
                timeline->yearSlider->setValue(timeline->yearSlider->maximum() / 3);
                QApplication::processEvents();
                run.save(*map, "map_timeline_year.png");
                run.save(*timeline, "timeline_year.png");
            }
            map->showHexMap(true);
            QApplication::processEvents();
            run.save(*map, "map_hex.png");
        }
        // The Colony page of a colony that changed hands, as it stood before; closing the
        // timeline brings the present back.
        if (TimelineWindow* timeline = window.timelineWindow()) {
            const int32_t colony = Interesting(base, PageKind::Colony);
            window.TabSet->setCurrentIndex(PageSlot(PageKind::Colony));
            window.Edit110->setText(QString::number(colony));
            timeline->yearSlider->setValue(BeforeItChangedHands(base, colony));
            QApplication::processEvents();
            run.save(window, "colony_past_year.png");
            timeline->close();
        }
        return 0;
    });
}
