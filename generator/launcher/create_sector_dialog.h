#pragma once
// "Create Sector" (TBtnRightDlg): reads the sweep's fields, checks the size and runs the sweep
// with a gauge, the hourglass and a Cancel that stops after the current cell.
#include <QCheckBox>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>

#include "generator/launcher/dialog_support.h"
#include "ui/ui_services.h"

class CreateSectorDialog : public QDialog {
public:
    CreateSectorDialog(UiServices& ui, std::filesystem::path settingsPath, QWidget* parent = nullptr);
    void opensec();
    void OKBtnClick();
    void CancelBtnClick();
    bool sweeping() const { return sweeping_; }

    QLineEdit* Edit8;          // sector name
    ClickableLineEdit* Edit1;  // file base
    QLineEdit* Edit3;          // origin X
    QLineEdit* Edit4;          // origin Y
    QLineEdit* Edit5;          // origin Z
    QLineEdit* Edit6;          // density
    QLineEdit* Edit7;          // size
    QLineEdit* Edit9;          // max spatial age
    QCheckBox* CheckBox1;      // gaia
    QCheckBox* CheckBox3;      // new file
    QCheckBox* CheckBox2;      // tot. al disable
    QCheckBox* CheckBox4;      // 2D sector
    QCheckBox* NamesBox;       // name systems and worlds; off by default
    QProgressBar* Gauge1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // Set by Cancel (and by closing the dialog); the sweep polls it after every cell.
    bool cancel_requested = false;

    void reject() override;

private:
    void RunSweep(struct SweepParams& params);

    UiServices& ui_;
    std::filesystem::path settingsPath_;
    bool sweeping_ = false;
};
