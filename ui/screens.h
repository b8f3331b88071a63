#pragma once
// The NAME-screens programs: each renders its program's windows offscreen into PNG files for
// reviewing the layouts. The runner does what they share: the usage check (an option is never
// taken for the output folder), the offscreen platform on a screen large enough for the
// windows' designed sizes, the output folder, scripted answers and one way to save.
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/frame/program.h"
#include "ui/ui_services.h"

class QWidget;

namespace ui {

struct ScreensRun {
    std::filesystem::path out;       // OUTDIR, made
    std::vector<std::string> args;   // the arguments after OUTDIR
    ScriptedUiServices ui;
    bool ok = true;                  // false once a picture could not be saved
    // Shows the widget, lets it lay out and paint, and writes out/name.
    bool save(QWidget& widget, const std::string& name);
};

struct ScreensUsage {
    const char* extra = "";  // what follows OUTDIR in the usage line: "[SECTOR]"
    int least = 0, most = 0; // how many arguments may follow OUTDIR
};

// NAME-screens OUTDIR ...: runs body and returns its status (1 when a picture could not be
// saved); 2 for a bad command line.
int RunScreens(const frame::Identity& program, const ScreensUsage& usage, int argc, char** argv,
               const std::function<int(ScreensRun&)>& body);

}  // namespace ui
