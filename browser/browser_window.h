#pragma once
// The browser's window "TMultPageDlg": the button panel, the tab set over the notebook of
// five pages, and the dialogs it owns. It only copies the page models' texts into controls
// and forwards clicks; the models do the work.
#include <QDialog>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "browser/library.h"
#include "browser/session.h"
#include "browser/past_year.h"
#include "browser/timeline_window.h"
#include "display/chronicle_text.h"
#include "sector/chronicle.h"

class BrowserNavigation;
class BrowserPage;
class EmpireWindow;
class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QTimer;
class QImage;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class UiServices;

// The notes dialog "TBtnRightDlg".
class NotesDialog : public QDialog {
public:
    NotesDialog(UiServices& ui, QWidget* parent = nullptr);
    // Loads base's notes (none when the file is missing) and shows the dialog modally.
    void FormCreate(const std::string& base);
    void OKBtnClick();

    QPlainTextEdit* MemoBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    UiServices& ui_;
    std::string base_;
};

using PictureLoader = std::function<QImage(const std::string& path)>;

class BrowserWindow : public QWidget {
public:
    BrowserWindow(UiServices& ui, BrowserLibrary& library, PictureLoader loader,
                  std::filesystem::path settingsPath, QWidget* parent = nullptr);
    ~BrowserWindow() override;

    // The start-up sequence: asks for a sector (or opens the one given on the command line);
    // false when it was refused (the program ends).
    bool FormCreate(const std::optional<std::string>& sector = std::nullopt);
    // Shows record n of a page, as choosing its tab and typing n does; false when the page has
    // no record n (the page is shown at its current record).
    bool ShowRecordAt(PageKind page, int32_t n);

    // Handlers, named after their controls.
    void Button3Click();   // &Open
    void Button5Click();   // &Close
    void Button1Click();   // +
    void Button2Click();   // -
    void Button8Click();   // F
    void Button9Click();   // L
    void Button4Click();   // Go
    void TabSetClick(int index);
    void CheckBox2Click();
    void Button6Click();   // &Logfile
    void Button12Click();  // &Print
    void Button7Click();   // &Notes
    void NameUnnamedClick();  // Name unnamed
    void TimelineClick();     // the sector timeline window
    void Button10Click();  // Empire Infos
    void Button11Click();  // Go to Colony
    void BuildColoniesClick();  // starts polisium on the sector
    void Button14Click();  // &Save (system copy)
    void ReloadClick();    // &Reload: counts the sector's files again and shows the record anew
    void ChangeName4(QLineEdit* box);
    // Shows record index of page (the tab follows); links, Back, Find and the map use it.
    void ShowRecord(PageKind page, int32_t index);
    BrowserNavigation* navigation() const { return navigation_; }

    BrowserSession& session() { return session_; }
    BrowserPage* page(PageKind kind) const { return pages_[PageSlot(kind)]; }
    EmpireWindow* empireWindow() const { return empire_; }
    TimelineWindow* timelineWindow() const { return timeline_; }
    NotesDialog* notesDialog() const { return notes_; }
    const std::filesystem::path& picturesDir() const { return picturesDir_; }
    // Starts a sibling program (full path, arguments, working directory); empty: detached
    // through QProcess. Tests record the call.
    std::function<void(const QString& program, const QStringList& args, const QString& directory)> startProgram;
    void setPicturesDir(std::filesystem::path dir) { picturesDir_ = std::move(dir); }

    QWidget* ButtonPanel;
    QLabel* Image6;
    QPushButton *Button3, *Button5, *Button8, *Button2, *Button1, *Button9, *Button4;
    QLineEdit* Edit110;
    QLabel* Label127;
    QComboBox* ComboBox1;
    QCheckBox* CheckBox1;
    QPushButton *Button6, *Button12, *Button7;
    QPushButton* NameUnnamedBtn;
    QCheckBox* CheckBox2;
    QPushButton* ReloadBtn;
    QTabBar* TabSet;
    QStackedWidget* Notebook;

    // Reloads when a file of the sector changed since it was last counted (another program
    // wrote it); waits while a writer holds the sector or a name is being typed. The file
    // watcher and the window's activation call it; true when it reloaded.
    bool ReloadIfChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void reload();
    void showEmpire();  // refills the empire window when it is open, of the year on show
    void watchSector();
    bool OpenSector(const std::string& base);
    void ShowCurrentRecord();
    void showPicture(QLabel* box, const std::string& file);
    std::string chosenBase(const QString& path) const;
    uint8_t gameSystem() const;

    UiServices& ui_;
    BrowserLibrary& library_;
    PictureLoader loader_;
    std::filesystem::path settingsPath_;
    std::filesystem::path picturesDir_;
    BrowserSession session_;
    // The sector's chronicle for the History panes, read when the sector opens or changes.
    void loadChronicle();
    Chronicle chronicle_;
    std::optional<SectorInYear> pastYear_;  // the timeline's year on the pages; none: the present
    std::string chronicleError_;
    std::shared_ptr<display::ChronicleNames> eventNames_;
    TimelineWindow* timeline_ = nullptr;
    BrowserPage* pages_[kPageCount] = {};
    NotesDialog* notes_;
    EmpireWindow* empire_;
    BrowserNavigation* navigation_;
    std::map<std::string, QPixmap> pictureCache_;
    std::set<std::string> reportedPictures_;
    bool showing_ = false;
    QFileSystemWatcher* watcher_;
    QTimer* reloadTimer_;
};

// Initial directory of the sector choosers: "../data", or "data" where that does not exist.
QString SectorDirectory();
