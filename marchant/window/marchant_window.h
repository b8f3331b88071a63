#pragma once
// marchant's window: the sector's races with their forces and the raising options on the
// left; on the right the chosen race's order of battle as a tree (rename, lock), the sheet of
// the chosen ship class in every rule set, the forces on the sector map, the battles of its
// wars by year and the printable order-of-battle sheet. Raising runs in memory; only "Write
// to sector" changes the sector, after asking when it already has forces.
#include <QMainWindow>
#include <optional>
#include <string>

#include "marchant/forces/forces.h"
#include "marchant/forces/sector_facts.h"
#include "marchant/forces/sheet.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextBrowser;
class QTreeWidget;
class StarMapView;
class UiServices;

class MarchantWindow : public QMainWindow {
public:
    static constexpr QSize kSize{1280, 760};  // designed size
    explicit MarchantWindow(UiServices& ui, QWidget* parent = nullptr);

    // Opens a sector (a base name or its .sun): its races, its map and the forces it has.
    void setSector(const QString& path);
    void chooseSector();
    void selectRace(uint16_t race);
    // Raises the forces with the options shown, keeping what is locked; nothing is written.
    bool raise();
    // Writes the forces on show; false when there are none, the user declines or it fails.
    bool write();
    // Renames the fleet or class selected in the tree; false when nothing fitting is selected.
    bool renameSelected(const QString& name);
    void setSelectedLocked(bool locked);
    marchant::RaiseOptions options() const;
    const std::optional<marchant::Forces>& forces() const { return forces_; }
    int selectedRace() const { return race_; }

    QLineEdit* sectorEdit;
    QPushButton* openButton;
    QTableWidget* racesTable;
    QLineEdit* seedEdit;
    QComboBox* postureCombo;
    QDoubleSpinBox* aggressionSpin;
    QCheckBox* warsBox;
    QPushButton* raiseButton;
    QPushButton* writeButton;
    QLabel* statusLabel;
    QTabWidget* tabs;
    QTreeWidget* oobTree;
    QLineEdit* nameEdit;
    QPushButton* renameButton;
    QCheckBox* lockBox;
    QTextBrowser* classSheet;
    StarMapView* mapView;
    QTableWidget* warsTable;
    QTextBrowser* sheetView;
    QComboBox* ruleSetCombo;
    QPushButton* printButton;

private:
    void showForces();
    void showRace();
    void showSelection();
    std::string sheetHtml() const;

    UiServices& ui_;
    std::string base_;
    marchant::SectorFacts facts_;
    std::optional<marchant::Forces> forces_;
    marchant::SheetNames names_;
    int race_ = -1;
    bool unsaved_ = false;
};
