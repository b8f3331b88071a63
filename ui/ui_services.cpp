#include "ui/ui_services.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <QTextDocument>

QString ToQtFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList labels;
    for (int i = 0; i + 1 < parts.size(); i += 2) labels << parts[i];
    if (parts.size() % 2 == 1 && !parts.back().isEmpty()) labels << parts.back();
    return labels.join(";;");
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
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    ChosenFile chosen;
    chosen.path = dialog.selectedFiles().front();
    chosen.filterIndex = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    return chosen;
}
}  // namespace

void QtUiServices::message(const QString& caption, const QString& text) {
    QMessageBox box(caption == "Error" ? QMessageBox::Warning : QMessageBox::Information, caption, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtUiServices::ask(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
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

bool QtUiServices::printText(const QString& title, const QString& text) {
    QPrinter printer;
    printer.setDocName(title);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted) return false;
    QTextDocument document;
    document.setPlainText(text);
    document.print(&printer);
    return true;
}

std::optional<ChosenFile> ScriptedUiServices::next(ChooserCall call) {
    chooserCalls.push_back(std::move(call));
    std::optional<ChosenFile> answer;
    if (!answers.empty()) {
        answer.swap(answers.front());
        answers.pop_front();
    }
    return answer;
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }
