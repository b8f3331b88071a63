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
    // filter uses the "Label (*.ext)|*.ext|Label2 (*.x)|*.x" form; fileName, when given, is
    // offered in the name field; nullopt = cancelled.
    virtual std::optional<ChosenFile> chooseOpen(const QString& title, const QString& filter,
                                                 const QString& defaultExt, const QString& initialDir,
                                                 const QString& fileName = QString()) = 0;
    virtual std::optional<ChosenFile> chooseSave(const QString& title, const QString& filter,
                                                 const QString& defaultExt, const QString& initialDir,
                                                 const QString& fileName = QString()) = 0;
    // Shows the print dialog and prints the plain text; false when the user cancels.
    virtual bool printText(const QString& title, const QString& text) = 0;
    // A question with Yes and No buttons (No the default); true for Yes.
    virtual bool ask(const QString& caption, const QString& text) = 0;
};

// Real dialogs.
class QtUiServices final : public UiServices {
public:
    void message(const QString& caption, const QString& text) override;
    std::optional<ChosenFile> chooseOpen(const QString& title, const QString& filter, const QString& defaultExt,
                                         const QString& initialDir, const QString& fileName = QString()) override;
    std::optional<ChosenFile> chooseSave(const QString& title, const QString& filter, const QString& defaultExt,
                                         const QString& initialDir, const QString& fileName = QString()) override;
    bool printText(const QString& title, const QString& text) override;
    bool ask(const QString& caption, const QString& text) override;
};

// Scripted answers for tests: every call is recorded; choosers take the next queued answer
// (none queued = cancelled), printing answers `printAccepted`.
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
    std::optional<ChosenFile> chooseOpen(const QString& title, const QString& filter, const QString& defaultExt,
                                         const QString& initialDir, const QString& fileName = QString()) override {
        return next({title, filter, defaultExt, initialDir, false, fileName});
    }
    std::optional<ChosenFile> chooseSave(const QString& title, const QString& filter, const QString& defaultExt,
                                         const QString& initialDir, const QString& fileName = QString()) override {
        return next({title, filter, defaultExt, initialDir, true, fileName});
    }
    bool printText(const QString&, const QString& text) override {
        printed.push_back(text);
        return printAccepted;
    }
    bool ask(const QString& caption, const QString& text) override {
        questions.push_back({caption, text});
        return askAnswer;
    }

    std::deque<std::optional<ChosenFile>> answers;
    std::vector<Message> messages;
    std::vector<ChooserCall> chooserCalls;
    std::vector<QString> printed;
    bool printAccepted = true;
    std::vector<Message> questions;
    bool askAnswer = false;

private:
    std::optional<ChosenFile> next(ChooserCall call);
};

// Converts "Label (*.ext)|*.ext|..." into the chooser's "Label (*.ext);;..." form.
QString ToQtFilter(const QString& filter);

// Hourglass for the lifetime of the object, restored on every exit path.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
