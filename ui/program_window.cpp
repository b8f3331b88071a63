/*
 * Takes a windowed program from the display check to its exit status. Both ways out pass through
 * FinishStandardOutput, so lost output also fails a window run that went well.
 */
#include "ui/program_window.h"

#include <QApplication>

#include "ui/program_identity.h"

namespace ui {
int RunWindow(const frame::Identity& program, int argc, char** argv, const std::function<int(UiServices&)>& open) {
    if (const std::string missing = frame::MissingDisplay(); !missing.empty()) {
        std::cerr << frame::NoDisplayMessage(program, missing);
        return frame::FinishStandardOutput(program, frame::kBadArguments);
    }
    QApplication app(argc, argv);
    // The size goes along because a string_view need not end in a null character.
    QApplication::setApplicationName(QString::fromUtf8(program.title.data(), static_cast<qsizetype>(program.title.size())));
    SetProgramIdentity(QString::fromUtf8(program.desktopId.data(), static_cast<qsizetype>(program.desktopId.size())));
    QtUiServices services;
    return frame::FinishStandardOutput(program, open(services));
}

}  // namespace ui
