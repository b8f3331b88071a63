#pragma once
// The user's answers (message boxes, file choosers, the print dialog) behind one narrow
// interface, passed into every window and dialog: production shows real dialogs, tests
// script the answers.
#include <QString>
#include <deque>
#include <optional>
#include <vector>

struct ChosenFile {
    QString path;         // full path with extension
    int filterIndex = 0;  // 0-based index of the chosen filter
};

class UiServices {
public:
    virtual ~UiServices() = default;
    // A modal box with the caption ("Error", "Info") and one OK button.
    virtual void message(const QString& caption, const QString& text) = 0;
    // A Yes/No question with No as the default button; true for Yes.
    virtual bool ask(const QString& caption, const QString& text) = 0;
    // filter uses the "Label (*.ext)|*.ext|Label2 (*.x)|*.x" form; fileName, when given, is
    // offered in the name field; nullopt = cancelled.
    virtual std::optional<ChosenFile> chooseOpen(const QString& title, const QString& filter,
                                                 const QString& defaultExt, const QString& initialDir,
                                                 const QString& fileName = QString()) = 0;
    virtual std::optional<ChosenFile> chooseSave(const QString& title, const QString& filter,
                                                 const QString& defaultExt, const QString& initialDir,
                                                 const QString& fileName = QString()) = 0;
    // Shows the HTML sheet in a print preview and prints it from there; false when the user
    // closes the preview without printing. title names the document and the suggested PDF file.
    virtual bool printHtml(const QString& title, const QString& html) = 0;
};

// Real dialogs.
class QtUiServices final : public UiServices {
public:
    void message(const QString& caption, const QString& text) override;
    bool ask(const QString& caption, const QString& text) override;
    std::optional<ChosenFile> chooseOpen(const QString& title, const QString& filter, const QString& defaultExt,
                                         const QString& initialDir, const QString& fileName = QString()) override;
    std::optional<ChosenFile> chooseSave(const QString& title, const QString& filter, const QString& defaultExt,
                                         const QString& initialDir, const QString& fileName = QString()) override;
    bool printHtml(const QString& title, const QString& html) override;
};

// Scripted answers for tests: every call is recorded; choosers take the next queued answer
// (none queued = cancelled), questions answer `askAnswer`, printing answers `printAccepted`.
class ScriptedUiServices final : public UiServices {
public:
    struct Message {
        QString caption, text;
    };
    struct ChooserCall {
        QString title, filter, defaultExt, initialDir;
        bool save;
        QString fileName;
    };
    void message(const QString& caption, const QString& text) override { messages.push_back({caption, text}); }
    bool ask(const QString& caption, const QString& text) override {
        questions.push_back({caption, text});
        return askAnswer;
    }
    std::optional<ChosenFile> chooseOpen(const QString& title, const QString& filter, const QString& defaultExt,
                                         const QString& initialDir, const QString& fileName = QString()) override {
        return next({title, filter, defaultExt, initialDir, false, fileName});
    }
    std::optional<ChosenFile> chooseSave(const QString& title, const QString& filter, const QString& defaultExt,
                                         const QString& initialDir, const QString& fileName = QString()) override {
        return next({title, filter, defaultExt, initialDir, true, fileName});
    }
    bool printHtml(const QString& title, const QString& html) override {
        printedTitles.push_back(title);
        printed.push_back(html);
        return printAccepted;
    }

    std::deque<std::optional<ChosenFile>> answers;
    std::vector<Message> messages;
    std::vector<Message> questions;
    bool askAnswer = false;
    std::vector<ChooserCall> chooserCalls;
    std::vector<QString> printedTitles;
    std::vector<QString> printed;
    bool printAccepted = true;

private:
    std::optional<ChosenFile> next(ChooserCall call);
};

// Converts "Label (*.ext)|*.ext|..." into the chooser's "Label (*.ext);;..." form.
QString ToQtFilter(const QString& filter);
// "html" for "Html files (*.html)"; empty when the filter names no extension.
QString FilterSuffix(const QString& qtFilter);
// Whether a chosen log file is to be HTML: a typed .html/.htm or .log/.txt extension decides,
// otherwise the chosen filter does.
bool IsHtmlLog(const ChosenFile& chosen, int htmlFilterIndex);

class QPrinter;
class QTextDocument;
// The printed sheet: the HTML laid out by Qt's rich text on the printer's page.
void LayOutSheet(QTextDocument& document, const QString& html);
void PrintSheet(QPrinter& printer, const QString& html);
// The printer's document name for a title: "System 12" stays, "Log: a/b" becomes "Log- a-b".
QString SheetName(const QString& title);

// Hourglass for the lifetime of the object, restored on every exit path.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
