#pragma once
// The five notebook pages and the empire window's boxes: built from tables of controls,
// each named as in the forms, and filled from a PageView.
#include <QGroupBox>
#include <QWidget>

#include "browser/page_view.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One notebook page holding one group box of labelled read-only boxes.
class BrowserPage : public QWidget {
public:
    BrowserPage(const QString& objectName, const QString& title, QWidget* parent);
    QGroupBox* group() const { return group_; }
    QGridLayout* grid() const { return grid_; }

    // Every box and list is cleared, then the view's texts are copied in.
    void apply(const PageView& view);
    // The texts last applied: what the record on disk holds, whatever the user has typed since.
    const PageView& shown() const { return shown_; }

    // Builders; col counts label+box column pairs.
    QLineEdit* addEdit(const char* name, const char* label, int row, int col, bool editable = false);
    // A box whose label sits in column pair col and whose box spans boxSpan grid columns from there.
    QLineEdit* addWideEdit(const char* name, const char* label, int row, int col, int boxSpan);
    // A box placed in a nested grid of the group box, at grid columns col*2 and col*2+1.
    QLineEdit* addEditIn(QGridLayout* into, const char* name, const char* label, int row, int col);
    QPlainTextEdit* addMemo(const char* name, const char* label, int row, int col, int rowSpan, int colSpan = 1);
    QLabel* addImage(const char* name, int row, int col, int rowSpan, int colSpan, QSize size);
    QPushButton* addButton(const char* name, const char* text, int row, int col);
    QLabel* addHeading(const char* text, int row, int col);

private:
    QLineEdit* makeEdit(const char* name, const char* label, bool editable, QLabel** labelOut);

    QGroupBox* group_;
    QLabel* yearNote_;
    QGridLayout* grid_;
    PageView shown_;
};

BrowserPage* MakePlanetPage(QWidget* parent);
BrowserPage* MakeMoonPage(QWidget* parent);
BrowserPage* MakeStarPage(QWidget* parent);
BrowserPage* MakeAlienPage(QWidget* parent);
BrowserPage* MakeColonyPage(QWidget* parent);

// The empire window's boxes ("TForm1").
class EmpireWindow : public QWidget {
public:
    explicit EmpireWindow(QWidget* parent = nullptr);
    void apply(const PageView& view);

    QLabel* RaceName;  // the race's name beside its number

private:
    BrowserPage* page_;
};
