#pragma once
// The dialogs that hand their work to libtharnex: system log, alien log, sector report and the
// generator of a single alien race.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <cstdint>
#include <filesystem>

#include "generator/launcher/dialog_support.h"
#include "ui/ui_services.h"

// The save chooser's answer where the log name comes from the chooser itself.
struct ChosenLog {
    QString path;        // full name with extension; empty until chosen
    uint8_t outputKind = 0;
};

// "System Logfile" (TBtnRightDlg1).
class SystemLogDialog : public QDialog {
public:
    SystemLogDialog(UiServices& ui, QWidget* parent = nullptr);
    void open_sec();
    void save_log();
    void OKBtnClick();

    ClickableLineEdit* Edit1;  // sector
    ClickableLineEdit* Edit3;  // save to
    QLineEdit* Edit2;          // system id
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    UiServices& ui_;
    ChosenLog log_;
};

// "Alien Logfile" (TBtnRightDlg2).
class AlienLogDialog : public QDialog {
public:
    AlienLogDialog(UiServices& ui, QWidget* parent = nullptr);
    void open_file();
    void save_log();
    void OKBtnClick();

    ClickableLineEdit* Edit1;  // sector
    ClickableLineEdit* Edit2;  // save to
    QLineEdit* Edit3;          // alien id
    QComboBox* ComboBox1;      // game system
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    UiServices& ui_;
    ChosenLog log_;
};

// "Sector Report" (TForm5).
class SectorReportDialog : public QDialog {
public:
    SectorReportDialog(UiServices& ui, QWidget* parent = nullptr);
    void open_sec();
    void save_map();
    void OKBtnClick();

    ClickableLineEdit* Edit1;  // sector
    ClickableLineEdit* Edit2;  // report base
    QCheckBox* CheckBox1;      // systems
    QCheckBox* CheckBox2;      // alien races
    QCheckBox* CheckBox3;      // summary
    QCheckBox* CheckBox4;      // empires
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    UiServices& ui_;
};

// "Alien Generator" (TForm6). gameSystemChoice is the launcher's remembered game system,
// updated after every successful run.
class AlienGeneratorDialog : public QDialog {
public:
    AlienGeneratorDialog(UiServices& ui, std::filesystem::path settingsPath, uint8_t& gameSystemChoice,
                         QWidget* parent = nullptr);
    // Refills "World" and "Atmosphere" with their first entries selected and empties "Output :".
    void InitLists();
    void savelog();
    void OKBtnClick();

    ClickableLineEdit* Edit2;  // save to
    QLineEdit* Edit1;          // temperature
    QLineEdit* Edit3;          // gravity
    QComboBox* ComboBox1;      // world
    QComboBox* ComboBox2;      // atmosphere
    QCheckBox* CheckBox1;      // tot. al. disable
    QComboBox* ComboBox3;      // game system
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    UiServices& ui_;
    std::filesystem::path settingsPath_;
    uint8_t& gameSystemChoice_;
    ChosenLog log_;
};

// The six game systems in their index order, for the "Output :" lists.
void FillGameSystems(QComboBox* list);
