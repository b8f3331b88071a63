#pragma once
// polisium's window: the sector's native races and the options on the left; the history on
// the right as a map of territories with a timeline slider and the turn's events beside it,
// the empires of the chosen turn, the contacts met by then and the whole chronicle. Building runs in memory; only "Write to sector" changes the
// sector, after asking when it already has civilisations.
#include <QMainWindow>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

#include "polisium/history/model.h"
#include "tharnex/history.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class StarMapView;
class UiServices;

class PolisiumWindow : public QMainWindow {
public:
    static constexpr QSize kSize{1200, 720};  // designed size
    explicit PolisiumWindow(UiServices& ui, QWidget* parent = nullptr);

    // Opens a sector (a base name or its .sun): its races and its map; forgets any history.
    void setSector(const QString& path);
    void chooseSector();
    // Builds the history with the options shown; false when cancelled or failed.
    bool buildHistory();
    // Writes the history built last into the sector; false when refused, declined or failed.
    bool writeHistory();
    void cancelBuild() { cancelRequested_ = true; }
    void setTurn(int turn);
    // Computes the sector's trade from what is on disk, shows its lanes and its busiest worlds,
    // and stores it in the sector's trade file when `store`; false when it failed.
    bool computeTrade(bool store = true);
    tharnex::HistoryOptions options() const;
    const std::optional<tharnex::History>& history() const { return history_; }

    QLineEdit* sectorEdit;
    QPushButton* openButton;
    QTableWidget* racesTable;
    QLineEdit* seedEdit;
    QSpinBox* turnsSpin;
    QSpinBox* turnYearsSpin;
    QDoubleSpinBox* paceSpin;
    QDoubleSpinBox* aggressionSpin;
    QCheckBox* peacefulBox;
    QSpinBox* presentYearSpin;
    QCheckBox* presentOnShowBox;  // write the turn on show as the present
    QCheckBox* futureBox;         // keep the events after it
    QPushButton* buildButton;
    QPushButton* cancelButton;
    QPushButton* writeButton;
    QPushButton* tradeButton;
    QProgressBar* progress;
    QLabel* statusLabel;
    QTabWidget* tabs;
    StarMapView* mapView;
    QSlider* turnSlider;
    QLabel* turnLabel;
    QTableWidget* empireTable;
    QTableWidget* contactsTable;
    QTableWidget* tradeTable;
    QListWidget* turnEventsList;  // the events of the turn on show, beside the timeline
    QTableWidget* chronicleTable;

private:
    void showTurn();
    void fillChronicle();
    void setBusy(bool busy);

    UiServices& ui_;
    std::string base_;
    std::vector<polisium::RaceRow> races_;
    std::vector<std::string> names_;
    display::ChronicleNames eventNames_;
    std::optional<tharnex::History> history_;
    bool cancelRequested_ = false;
};
