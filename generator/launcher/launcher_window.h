#pragma once
// vandor's main window (TForm1): restores its place, prepares the working directories and the
// default probabilities, opens the generator's dialogs and starts the sibling programs.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "sector/settings.h"
#include "ui/ui_services.h"
#include "ui/frame/program.h"

inline constexpr frame::Identity kVandor{"vandor", "Quillon Generator", "org.quillon.vandor",
                                         "generate star sectors; start the browser and the tools",
                                         "vandor-cli BASE (see vandor-cli --help)"};

class CreateSectorDialog;
class SystemLogDialog;
class AlienLogDialog;
class SectorReportDialog;
class AlienGeneratorDialog;
class ColoniesReportDialog;
class SectorMergerDialog;

struct LauncherEnvironment {
    // Holds vandor.ini, the pictures and the programs the launcher starts.
    std::filesystem::path programDirectory;
    // Starts a program detached with the given working directory; its outcome is not
    // reported. Empty: QProcess::startDetached.
    std::function<void(const QString& program, const QString& workingDirectory)> startProgram;
    // Empty: vandor.ini in the program directory.
    std::filesystem::path settingsPath = {};
    // Empty: "pictures" in the program directory.
    std::filesystem::path picturesDirectory = {};
};

// "About" (TAboutBox).
class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent = nullptr);
    QPushButton* OKButton;
};

class LauncherWindow : public QMainWindow {
public:
    LauncherWindow(UiServices& ui, LauncherEnvironment environment, QWidget* parent = nullptr);
    ~LauncherWindow() override;

    void Button1Click();   // Create sector
    void Button2Click();   // System Log
    void Button3Click();   // Alien Log
    void Button4Click();   // Quit
    void Button5Click();   // Sector Report
    void Button6Click();   // Alien Gen
    void Button7Click();   // About
    void Button8Click();   // Colonies Rpt
    void Button9Click();   // Browser
    void Button10Click();  // Polisium
    void Button11Click();  // Locatrix
    void Button12Click();  // Export ChV
    void Button13Click();  // Merger
    void Button14Click();  // Sysforge
    void Button15Click();  // Marchant

    // Readies the Alien Logfile and Alien Generator dialogs' lists, as their buttons do
    // before showing them.
    void PrepareAlienLog();
    void PrepareAlienGenerator();

    const std::filesystem::path& programDirectory() const { return env_.programDirectory; }
    SettingsFile& settings() { return settings_; }

    QLabel* Label1;         // title
    QLabel* Image1;         // picture
    QGroupBox* GroupBox1;   // "Launch Pad"
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8;
    QPushButton *Button9, *Button10, *Button11, *Button12, *Button13, *Button14, *Button15;

    uint8_t gameSystemChoice = 0;  // last game system confirmed in the Alien Generator

    CreateSectorDialog* createSector = nullptr;
    SystemLogDialog* systemLog = nullptr;
    AlienLogDialog* alienLog = nullptr;
    SectorReportDialog* sectorReport = nullptr;
    AlienGeneratorDialog* alienGenerator = nullptr;
    AboutBox* aboutBox = nullptr;
    ColoniesReportDialog* coloniesReport = nullptr;
    SectorMergerDialog* merger = nullptr;

private:
    void BuildControls();
    void FormCreate();
    void StartProgram(const QString& name);

    UiServices& ui_;
    LauncherEnvironment env_;
    SettingsFile settings_;
};

// The sixteen generation probability defaults, written on the first start.
void WriteProbabilityDefaults(SettingsFile& settings);
