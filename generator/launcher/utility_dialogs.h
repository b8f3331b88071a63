#pragma once
// The dialogs of the sector utilities: the colonies report and the sector merger.
#include <QDialog>
#include <QPushButton>

#include "generator/launcher/dialog_support.h"
#include "generator/utilities/sector_merger.h"
#include "ui/ui_services.h"

// "Colonies Report Log" (TForm8). The sector and the report are what the choosers returned;
// the fields only show them.
class ColoniesReportDialog : public QDialog {
public:
    ColoniesReportDialog(UiServices& ui, QWidget* parent = nullptr);
    void Edit1Click();
    void Edit3Click();
    void OKBtnClick();

    ClickableLineEdit* Edit1;  // sector
    ClickableLineEdit* Edit3;  // save to
    QLineEdit* Edit2;          // race
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    QString ReportSectorBase;  // without extension; empty until chosen
    QString ReportOutputBase;

private:
    UiServices& ui_;
};

// "Sector Merger " (TFormMerger). OK merges and leaves the dialog open; Cancel closes it.
class SectorMergerDialog : public QDialog {
public:
    SectorMergerDialog(UiServices& ui, QWidget* parent = nullptr);
    void Edit1Click();
    void Edit2Click();
    void Button1Click();
    void Button2Click();

    ClickableLineEdit* Edit1;  // main sector
    ClickableLineEdit* Edit2;  // sector to add
    QPushButton* Button1;
    QPushButton* Button2;

    QString MergeMainBase;  // without extension; empty until chosen
    QString MergeAddBase;
    MergeHooks hooks;       // lets tests make a write fail

private:
    UiServices& ui_;
};
