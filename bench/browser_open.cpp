// Times the browser on a sector: from the open chooser's answer to the first page on show,
// then single navigation steps on every page. browser-bench BASE
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "browser/browser_window.h"
#include "pictures/jpeg_loader.h"
#include "browser/tharnex_library.h"
#include "browser/world_pages.h"
#include "ui/ui_services.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

struct Steps {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    void print(const char* what) const {
        // With no samples the mean would divide by zero and max_element would return end(), which
        // must not be dereferenced, so nothing is printed.
        if (ms.empty()) return;
        double sum = 0;
        for (double v : ms) sum += v;
        std::printf("  %-28s steps %3zu  mean %6.2f ms  max %6.2f ms\n", what, ms.size(), sum / ms.size(),
                    *std::max_element(ms.begin(), ms.end()));
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: browser-bench BASE\n");
        return 2;
    }
    // This must come before QApplication is constructed, because the constructor picks the
    // platform plugin. A value already in the environment wins, so the same run can be timed on a
    // real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedUiServices ui;
    // The answer has to be queued before FormCreate runs, since no user is there to pick a file.
    ui.answers.push_back(ChosenFile{QString::fromStdString(std::string(argv[1]) + ".sun"), 0});
    TharnexLibrary library;

    const auto start = Clock::now();
    BrowserWindow window(ui, library, LoadJpeg, "/dev/null");
    if (!window.FormCreate()) {
        std::fprintf(stderr, "sector refused\n");
        return 1;
    }
    window.show();
    // show() leaves layout and painting to the event loop. Without this call the time would stop
    // before the first page is drawn.
    app.processEvents();
    std::printf("open to first page shown: %.1f ms\n", Ms(start));
    std::printf("records: planets %d, moons %d, systems %d, races %d, colonies %d\n",
                window.session().count(PageKind::Planets), window.session().count(PageKind::Moons),
                window.session().count(PageKind::Stars), window.session().count(PageKind::Aliens),
                window.session().count(PageKind::Colony));

    const char* names[] = {"Planets", "Moons", "Stars", "Aliens", "Colony"};
    for (int page = 0; page < kPageCount; ++page) {
        Steps steps;
        auto t = Clock::now();
        window.TabSet->setCurrentIndex(page);
        app.processEvents();
        // The first showing of a page includes Qt's one-time layout and polish.
        std::printf("  %-28s first showing %6.2f ms\n", names[page], Ms(t));
        for (int i = 0; i < 100; ++i) {
            t = Clock::now();
            window.Button1->click();
            app.processEvents();
            steps.add(Ms(t));
        }
        t = Clock::now();
        window.Button9->click();
        app.processEvents();
        // This sample joins the same Steps as the loops around it, so a page with records has 100
        // + 1 + 20 + 20 = 141 samples and an empty page has 121.
        steps.add(Ms(t));
        for (int i = 0; i < 20; ++i) {
            t = Clock::now();
            window.Button2->click();
            app.processEvents();
            steps.add(Ms(t));
        }
        const int32_t count = window.session().count(static_cast<PageKind>(page + 1));
        // The count test sits in the loop condition, so a page without records skips the typed
        // jumps altogether.
        for (int i = 1; i <= 20 && count > 0; ++i) {
            t = Clock::now();
            // The product is widened to 64 bits so that a large count cannot overflow. Dividing by
            // 21 spreads the 20 jumps inside the range: a count of 2100 gives 100, 200 and so on
            // up to 2000.
            window.Edit110->setText(QString::number(static_cast<int64_t>(count) * i / 21));
            app.processEvents();
            steps.add(Ms(t));
        }
        steps.print(names[page]);
    }
    // The page model alone (records read and texts made, no widgets) on the Planets page.
    {
        BrowserSession& session = window.session();
        session.setPage(PageKind::Planets);
        Steps steps;
        for (int32_t i = 0; i < 200; ++i) {
            // Moving to the record stays outside the timer. The stride spreads the reads over the
            // file, up to index 199 * 16000 = 3184000.
            session.setIndex(PageKind::Planets, i * 16000);
            const auto t = Clock::now();
            const RecordOnShow shown = session.ShowCurrentRecord();
            // get_if gives null when another kind of record is on show; the sample then covers the
            // read alone.
            if (auto* p = std::get_if<PlanetOnShow>(&shown))
                FillPlanetPage(p->planet, session.currentIndex(), session.base(), p->system, p->star, library);
            steps.add(Ms(t));
        }
        steps.print("Planets model only");
    }
    // Messages collected during the run go to stderr at the end, apart from the figures on stdout.
    for (const auto& m : ui.messages)
        std::fprintf(stderr, "%s: %s\n", m.caption.toUtf8().constData(), m.text.toUtf8().constData());
    return 0;
}
