#pragma once
// Small pieces every vandor dialog shares: file fields that open a chooser when clicked,
// lenient number reading, chooser directories and the error box.
#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

#include "ui/ui_services.h"

// A text field that runs onClick when the mouse presses it.
class ClickableLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Limits what the user types to maxChars characters while the program may still put a
// longer text (a chosen path) into the field.
void LimitTyping(QLineEdit* edit, int maxChars);

// The leading decimal integer of a text (blanks, then an optional sign and digits); 0 when
// there is none. Values beyond +-10^18 are held there.
int64_t ReadLeadingInt(const QString& text);

// A text that is a whole integer (blanks around allowed), else nullopt.
std::optional<int64_t> ReadWholeInt(const QString& text);

// The chooser's starting directory for "data" or "log": ../name beside the working
// directory when it exists, otherwise name itself.
QString ChooserDirectory(const QString& name);

// A chosen file name less its extension (".sun", ".log", ".html" ...), if it has one.
QString WithoutExtension(const QString& path);

// Shows an operation's failure in an "Error" box.
void ShowError(UiServices& ui, const std::exception& error);

// Runs the body and shows any failure it throws in an "Error" box; false when it failed.
bool ReportingErrors(UiServices& ui, const std::function<void()>& body);
