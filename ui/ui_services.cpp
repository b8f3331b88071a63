/*
 * Implements the user-facing services with Qt's modal dialogs, plus the answer queue of the
 * scripted variant. Both file choosers go through RunChooser, which translates the filter text,
 * runs the dialog and maps the chosen filter back to an index. Printing goes through a preview
 * that asks for the sheet to be laid out whenever it needs painting. The dialogs take the active
 * window as parent and block until they are closed.
 */
#include "ui/ui_services.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringList>
#include <QTextDocument>

#include "display/texts.h"

// Keeps the labels, at even positions, and drops the patterns: "Log (*.log)|*.log|Html
// (*.html)|*.html" becomes "Log (*.log);;Html (*.html)". A last label without a pattern is kept,
// unless it is empty.
QString ToQtFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList labels;
    for (int i = 0; i + 1 < parts.size(); i += 2) labels << parts[i];
    if (parts.size() % 2 == 1 && !parts.back().isEmpty()) labels << parts.back();
    return labels.join(";;");
}

QString FilterSuffix(const QString& qtFilter) {
    const int star = qtFilter.indexOf(QStringLiteral("*."));
    if (star < 0) return {};
    // Reads just the first pattern, up to the first character that is no letter or digit. "*.*"
    // therefore gives an empty suffix.
    int end = star + 2;
    while (end < qtFilter.size() && qtFilter[end].isLetterOrNumber()) ++end;
    return qtFilter.mid(star + 2, end - star - 2);
}

bool IsHtmlLog(const ChosenFile& chosen, int htmlFilterIndex) {
    const QString suffix = QFileInfo(chosen.path).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return true;
    if (suffix == QLatin1String("log") || suffix == QLatin1String("txt")) return false;
    // Reached with any other extension or none, such as "session.dat".
    return chosen.filterIndex == htmlFilterIndex;
}

namespace {
std::optional<ChosenFile> RunChooser(bool save, const QString& title, const QString& filter,
                                     const QString& defaultExt, const QString& initialDir, const QString& fileName) {
    QFileDialog dialog(QApplication::activeWindow(), title, initialDir);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = ToQtFilter(filter).split(";;");
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultExt);
    if (save) {
        // A name typed without an extension gets the chosen filter's, not always the first one's.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosenFilter) {
            const QString suffix = FilterSuffix(chosenFilter);
            // A filter without an extension leaves the previous default suffix in force.
            if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
        });
    }
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    ChosenFile chosen;
    chosen.path = dialog.selectedFiles().front();
    // indexOf gives -1 when the selected filter is not in the list; that becomes index 0.
    chosen.filterIndex = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    return chosen;
}
}  // namespace

void QtUiServices::message(const QString& caption, const QString& text) {
    // The caption also picks the icon: exactly "Error" shows the warning sign, other captions the
    // information sign.
    QMessageBox box(caption == "Error" ? QMessageBox::Warning : QMessageBox::Information, caption, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtUiServices::ask(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    // Closing the box without an answer counts as no, since only Yes compares equal.
    return box.exec() == QMessageBox::Yes;
}

std::optional<ChosenFile> QtUiServices::chooseOpen(const QString& title, const QString& filter,
                                                   const QString& defaultExt, const QString& initialDir,
                                                   const QString& fileName) {
    return RunChooser(false, title, filter, defaultExt, initialDir, fileName);
}

std::optional<ChosenFile> QtUiServices::chooseSave(const QString& title, const QString& filter,
                                                   const QString& defaultExt, const QString& initialDir,
                                                   const QString& fileName) {
    return RunChooser(true, title, filter, defaultExt, initialDir, fileName);
}

QString SheetName(const QString& title) {
    const QString safe = QString::fromStdString(display::SafeFileName(title.toStdString()));
    // The fallback covers titles of which nothing is left as a file name.
    return safe.isEmpty() ? QStringLiteral("Sheet") : safe;
}

void LayOutSheet(QTextDocument& document, const QString& html) { document.setHtml(html); }

void PrintSheet(QPrinter& printer, const QString& html) {
    QTextDocument document;
    LayOutSheet(document, html);
    // The page in the document's own units (96 per inch) so that the printer's margins, not
    // a fixed 2 cm, frame the sheet.
    constexpr qreal kDocumentDpi = 96.0;
    // pageRect is asked for in inches, so a printable width of 7.5 inches becomes 720 units. The
    // page size must be set before print(), which then keeps this layout instead of choosing its
    // own.
    document.setPageSize(printer.pageRect(QPrinter::Inch).size() * kDocumentDpi);
    document.setDocumentMargin(0.4 * kDocumentDpi);
    document.print(&printer);
}

bool QtUiServices::printHtml(const QString& title, const QString& html) {
    QPrinter printer;
    // The print dialog offers the document name as the PDF file's name.
    printer.setDocName(SheetName(title));
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setWindowTitle(title);
    // html is captured by reference, which holds because exec() returns before this function does.
    // Each repaint lays the sheet out anew for the printer's current page settings.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&html](QPrinter* p) { PrintSheet(*p, html); });
    return preview.exec() == QDialog::Accepted;
}

std::optional<ChosenFile> ScriptedUiServices::next(ChooserCall call) {
    // The call is recorded before the queue is looked at, so a test sees it even when no answer is
    // left.
    chooserCalls.push_back(std::move(call));
    std::optional<ChosenFile> answer;
    if (!answers.empty()) {
        // swap takes the answer out before its slot is popped; a queued nullopt plays a cancelled
        // dialog.
        answer.swap(answers.front());
        answers.pop_front();
    }
    return answer;
}

// Qt stacks override cursors, so these objects can nest: each destructor removes one entry.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }
