#pragma once
// The search window: the form (left), the query it makes, the results table with its count,
// CSV export, "Show on map", the route box, and the sector map. It copies its boxes into a
// FormState and shows what the GUI-free search returns.
#include <QAbstractTableModel>
#include <QMainWindow>
#include <QSize>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "locatrix/search/form.h"
#include "locatrix/search/index.h"
#include "locatrix/search/route.h"
#include "locatrix/search/search.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class StarMapView;
class UiServices;

// Rows of a search, their texts made as the view asks for them.
class ResultModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void set(const locatrix::SectorIndex* ix, locatrix::Query query, locatrix::SearchResult result);
    const locatrix::SearchResult& result() const { return result_; }
    const locatrix::Query& query() const { return query_; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    const locatrix::SectorIndex* ix_ = nullptr;
    locatrix::Query query_;
    locatrix::SearchResult result_;
};

class LocatrixWindow : public QMainWindow {
public:
    static constexpr QSize kSize{1400, 860};  // designed size
    explicit LocatrixWindow(UiServices& ui, QWidget* parent = nullptr);
    // Asks for a sector and opens it.
    void chooseSector();
    ~LocatrixWindow() override;

    // Opens a sector (base name or .sun file); false with a message when it cannot be read.
    bool openSector(const QString& path);
    // Form -> query text; a query typed by hand is left alone (the note says so).
    void composeQuery();
    // Query text -> form, as far as the form can show it; the form then writes the query again.
    void fillForm(const QString& query);
    // Runs the query text; false with a message when it cannot be read or run.
    bool runQuery();
    void exportCsv();
    void showOnMap();
    bool findRoute();
    void openRow(int row);
    const locatrix::SectorIndex* sectorIndex() const { return index_.get(); }

    // How a sibling program is started: (program path, arguments, working directory).
    std::function<void(const QString&, const QStringList&, const QString&)> startProgram;

    QLineEdit* SectorEdit;
    QPushButton* OpenButton;
    QComboBox* SubjectCombo;
    std::vector<std::pair<locatrix::FieldId, QWidget*>> fieldBoxes;  // QLineEdit or QComboBox; ranges: two
    QLineEdit *WithinRadiusEdit, *WithinPlaceEdit, *NearestCountEdit, *NearestPlaceEdit;
    QLineEdit* QueryEdit;
    QPushButton *SearchButton, *ClearButton;
    QLabel* FormNote;  // why the form and the query differ, when they do
    QLabel* CountLabel;
    QTableView* ResultTable;
    QPushButton *ExportButton, *MapButton;
    QLineEdit *FromEdit, *ToEdit, *JumpEdit;
    QCheckBox* ThroughBox;
    QCheckBox* LanesBox;
    QPushButton* RouteButton;
    QLabel* RouteLabel;
    QTableWidget* RouteTable;
    StarMapView* Map;

    // Waits (the window repainting) until the index holds what `need` asks for; false with a
    // message when the rest of the sector could not be read.
    bool ensureParts(const locatrix::IndexParts& need);

private:
    QWidget* buildForm();
    QWidget* buildRouteBox();
    void clearForm();
    void stopReadingRest();

    UiServices& ui_;
    std::unique_ptr<locatrix::SectorIndex> index_;
    // The moons and the verdicts, read on another thread after the sector has opened.
    std::future<locatrix::IndexRest> rest_;
    std::shared_ptr<std::atomic<bool>> cancelRest_;
    ResultModel* model_;  // owned by the window
    bool queryTyped_ = false;  // the query text was typed, not written by the form
};
