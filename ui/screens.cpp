/*
 * Runs a program that saves pictures of its windows. RunScreens checks the arguments, picks the Qt
 * platform, makes the folder and hands a ScreensRun to body, which calls save for each picture.
 * The ok flag gathered there decides the final status together with body's own result.
 */
#include "ui/screens.h"

#include <QApplication>
#include <QTemporaryFile>
#include <QWidget>
#include <cstdio>
#include <string>

#include "common/std_streams.h"
#include "ui/frame/standard_output.h"

namespace ui {
namespace {

// A screen wide and tall enough that every window opens at its designed size.
constexpr const char* kScreenConfig =
    R"({"screens":[{"name":"screens","x":0,"y":0,"width":1920,"height":1200,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";

}  // namespace

bool ScreensRun::save(QWidget& widget, const std::string& name) {
    if (!widget.isVisible()) widget.show();
    QApplication::processEvents();
    const std::filesystem::path file = out / name;
    const bool saved = widget.grab().save(QString::fromStdString(file.string()));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", file.string().c_str());
    // One failed picture keeps ok false, whatever is saved later.
    ok = ok && saved;
    return saved;
}

int RunScreens(const frame::Identity& program, const ScreensUsage& usage, int argc, char** argv,
               const std::function<int(ScreensRun&)>& body) {
    EnsureStandardStreams();
    const std::string name = std::string(program.name) + "-screens";
    const std::string usageLine = "usage: " + name + " OUTDIR " + usage.extra + "\n";
    const int extra = argc - 2;
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(usageLine.c_str(), stdout);
        return frame::FinishStandardOutput(program, frame::kDone);
    }
    // The argc test comes first because argv[1] is null without arguments. With OUTDIR and one
    // more argument, argc is 3 and extra is 1.
    if (argc < 2 || argv[1][0] == '-' || extra < usage.least || extra > usage.most) {
        std::fputs(usageLine.c_str(), stderr);
        return frame::kBadArguments;
    }
    // Declared before the application and kept to the end of the function, since the file is
    // removed with this object.
    QTemporaryFile screen;
    // A platform set by the caller wins. The variable must be in place before QApplication is
    // built, which is when Qt reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // The flush puts the text on disk before Qt opens the file by its name.
        if (screen.open() && screen.write(kScreenConfig) > 0 && screen.flush()) {
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.fileName()).toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    ScreensRun run;
    run.out = argv[1];
    // QApplication takes argc by reference and removes the options it knows, so args holds what is
    // left.
    run.args.assign(argv + 2, argv + argc);
    std::error_code ec;
    std::filesystem::create_directories(run.out, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot make %s: %s\n", name.c_str(), argv[1], ec.message().c_str());
        return frame::kFailed;
    }
    int status = body(run);
    for (const auto& m : run.ui.messages)
        std::fprintf(stderr, "%s: %s\n", m.caption.toUtf8().constData(), m.text.toUtf8().constData());
    // Only a success is turned into a failure; another status from body stays.
    if (status == frame::kDone && !run.ok) status = frame::kFailed;
    return frame::FinishStandardOutput(program, status);
}

}  // namespace ui
