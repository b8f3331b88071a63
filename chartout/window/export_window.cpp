/*
 * Builds the export form out of Qt widgets and runs the export from it. The constructor creates
 * the controls and connects them; form() copies their values into an ExportForm, which runExport()
 * turns into options and hands to RunExport, with progress going to the bar and the result to the
 * summary box. Controls and form fields are matched by array position alone, so the constructor
 * and form() have to change together. Failures reach the user through ui_.
 */
#include "chartout/window/export_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "chartout/export/maps.h"
#include "chartout/export/export.h"
#include "ui/progress_pump.h"
#include "ui/sector_chooser.h"
#include "ui/ui_services.h"

namespace chartout {

namespace {
// Paired by index with kIncludeFlags: box i shows label i and form() stores its state through flag
// i. Reordering one array alone would make a box switch another record kind. The lower-cased label
// also ends the object name, as in Include_systems.
const char* kIncludeLabels[6] = {"Systems", "Stars", "Planets", "Moons", "Races", "Colonies"};
bool Include::*const kIncludeFlags[6] = {&Include::systems, &Include::stars, &Include::planets,
                                         &Include::moons,   &Include::races, &Include::colonies};
// Cells reach beyond ±10,000 pc from the sector's origin.
constexpr int kCellLimit = 11000;
}  // namespace

ExportWindow::ExportWindow(UiServices& ui, QWidget* parent) : QWidget(parent), ui_(ui) {
    setObjectName("ChartoutWindow");
    setWindowTitle("Export a sector");
    // The widgets below are created without a parent. Adding their layouts to this one makes the
    // window or a group box their parent, so Qt deletes them with the window and the member
    // pointers own nothing.
    auto* root = new QVBoxLayout(this);

    auto* files = new QFormLayout;
    sectorEdit = new QLineEdit;
    sectorEdit->setObjectName("SectorEdit");
    auto* sectorBtn = new QPushButton("Browse...");
    sectorBtn->setObjectName("SectorButton");
    auto* sectorRow = new QHBoxLayout;
    sectorRow->addWidget(sectorEdit);
    sectorRow->addWidget(sectorBtn);
    files->addRow("Sector:", sectorRow);
    outDirEdit = new QLineEdit;
    outDirEdit->setObjectName("OutDirEdit");
    auto* outBtn = new QPushButton("Browse...");
    outBtn->setObjectName("OutDirButton");
    auto* outRow = new QHBoxLayout;
    outRow->addWidget(outDirEdit);
    outRow->addWidget(outBtn);
    files->addRow("Output folder:", outRow);
    mapEdit = new QLineEdit;
    mapEdit->setObjectName("MapSettingsEdit");
    mapEdit->setPlaceholderText("for the hex map formats, e.g. jump=2,tile=A4,year=2250 (empty: the defaults)");
    mapEdit->setToolTip(QString::fromStdString("Settings of the hex map formats: " + MapSettingsHelp()));
    files->addRow("Map settings:", mapEdit);
    root->addLayout(files);

    auto* columns = new QHBoxLayout;
    auto* formatGroup = new QGroupBox("Formats");
    auto* fl = new QVBoxLayout(formatGroup);
    // Box i stands for kFormats[i], and form() fills formats[i] from it, so the table's order is
    // also the order on screen.
    for (size_t i = 0; i < kFormats.size(); ++i) {
        formatBoxes[i] = new QCheckBox(QString::fromUtf8(kFormats[i].label));
        formatBoxes[i]->setObjectName(QString("Format_") + kFormats[i].key);
        fl->addWidget(formatBoxes[i]);
    }
    // One format starts ticked, so a new window already has something to export.
    formatBoxes[0]->setChecked(true);
    columns->addWidget(formatGroup);

    auto* incGroup = new QGroupBox("Include");
    auto* il = new QVBoxLayout(incGroup);
    for (size_t i = 0; i < includeBoxes.size(); ++i) {
        includeBoxes[i] = new QCheckBox(kIncludeLabels[i]);
        includeBoxes[i]->setObjectName(QString("Include_") + QString(kIncludeLabels[i]).toLower());
        includeBoxes[i]->setChecked(true);
        il->addWidget(includeBoxes[i]);
    }
    il->addStretch();
    columns->addWidget(incGroup);

    auto* regionGroup = new QGroupBox("Region (cells, parsecs)");
    auto* rl = new QVBoxLayout(regionGroup);
    regionCombo = new QComboBox;
    regionCombo->setObjectName("RegionCombo");
    regionCombo->addItems({"Whole sector", "Box", "Sphere around a point"});
    rl->addWidget(regionCombo);
    regionStack = new QStackedWidget;
    // The empty page for "Whole sector" keeps page numbers equal to combo indexes: 0 nothing, 1
    // box, 2 sphere. Without it, choosing "Box" would show the sphere's fields.
    regionStack->addWidget(new QWidget);
    auto* boxPage = new QWidget;
    auto* bg = new QGridLayout(boxPage);
    const char* axes[3] = {"X", "Y", "Z"};
    bg->addWidget(new QLabel("From"), 0, 1);
    bg->addWidget(new QLabel("To"), 0, 2);
    for (int a = 0; a < 3; ++a) {
        bg->addWidget(new QLabel(axes[a]), a + 1, 0);
        for (int c = 0; c < 2; ++c) {
            auto* s = new QSpinBox;
            s->setRange(-kCellLimit, kCellLimit);
            s->setObjectName(QString("Box%1%2").arg(axes[a]).arg(c ? "1" : "0"));
            // The three lower bounds come first, then the three upper ones: X, Y, Z From are 0 to
            // 2 and X, Y, Z To are 3 to 5. For Z To, a = 2 and c = 1 give 2 + 3 = 5, named BoxZ1.
            boxSpins[static_cast<size_t>(a + 3 * c)] = s;
            bg->addWidget(s, a + 1, c + 1);
        }
    }
    regionStack->addWidget(boxPage);
    auto* spherePage = new QWidget;
    auto* sf = new QFormLayout(spherePage);
    const char* sphereLabels[4] = {"Centre X", "Centre Y", "Centre Z", "Radius"};
    for (int i = 0; i < 4; ++i) {
        auto* s = new QDoubleSpinBox;
        // Indexes 0 to 2 are the centre and may be negative; index 3 is the radius and starts at
        // 0.
        s->setRange(i == 3 ? 0 : -kCellLimit, kCellLimit);
        s->setDecimals(1);
        s->setObjectName(QString("Sphere%1").arg(i));
        // A spin box would otherwise start at 0, a sphere with no extent.
        if (i == 3) s->setValue(10);
        sphereSpins[static_cast<size_t>(i)] = s;
        sf->addRow(sphereLabels[i], s);
    }
    regionStack->addWidget(spherePage);
    rl->addWidget(regionStack);
    rl->addStretch();
    columns->addWidget(regionGroup);
    root->addLayout(columns);

    auto* actions = new QHBoxLayout;
    progress = new QProgressBar;
    progress->setObjectName("Progress");
    progress->setRange(0, 1000);
    progress->setValue(0);
    exportButton = new QPushButton("Export");
    exportButton->setObjectName("ExportButton");
    actions->addWidget(progress, 1);
    actions->addWidget(exportButton);
    root->addLayout(actions);

    summary = new QPlainTextEdit;
    summary->setObjectName("Summary");
    summary->setReadOnly(true);
    root->addWidget(summary, 1);

    // Connected after both sides are filled. Combo and stack then both stand at index 0, so they
    // agree before the first change.
    connect(regionCombo, qOverload<int>(&QComboBox::currentIndexChanged), regionStack,
            &QStackedWidget::setCurrentIndex);
    connect(sectorBtn, &QPushButton::clicked, this, &ExportWindow::browseSector);
    connect(outBtn, &QPushButton::clicked, this, &ExportWindow::browseOutDir);
    connect(exportButton, &QPushButton::clicked, this, &ExportWindow::runExport);
}

void ExportWindow::setSector(const QString& path) { sectorEdit->setText(path); }
void ExportWindow::setOutDir(const QString& path) { outDirEdit->setText(path); }

// Copies the controls as they stand and judges nothing; BuildOptions accepts or refuses the
// result. Only the map settings lose surrounding blanks, the two paths are taken as typed.
ExportForm ExportWindow::form() const {
    ExportForm f;
    f.sector = sectorEdit->text().toStdString();
    f.outDir = outDirEdit->text().toStdString();
    f.map = mapEdit->text().trimmed().toStdString();
    for (size_t i = 0; i < formatBoxes.size(); ++i) f.formats[i] = formatBoxes[i]->isChecked();
    // The index binds before .*, so this picks flag i first and then that member of f.include.
    for (size_t i = 0; i < includeBoxes.size(); ++i) f.include.*kIncludeFlags[i] = includeBoxes[i]->isChecked();
    // Box and sphere values are both copied whatever is chosen; regionKind tells which of them
    // counts.
    f.regionKind = regionCombo->currentIndex();
    for (size_t i = 0; i < boxSpins.size(); ++i) f.box[i] = boxSpins[i]->value();
    for (size_t i = 0; i < sphereSpins.size(); ++i) f.sphere[i] = sphereSpins[i]->value();
    return f;
}

void ExportWindow::browseSector() {
    if (const auto chosen = ui::ChooseSector(ui_, ui::SectorTitle("export"))) setSector(*chosen);
}

void ExportWindow::browseOutDir() {
    // The dialog opens at the folder now in the field and returns an empty string when cancelled,
    // which leaves the field alone.
    const QString dir = QFileDialog::getExistingDirectory(this, "Output folder", outDirEdit->text());
    if (!dir.isEmpty()) setOutDir(dir);
}

void ExportWindow::runExport() {
    std::string message;
    // Checked before anything on screen changes, so refused options leave the last summary and
    // progress in place.
    auto options = BuildOptions(form(), message);
    if (!options) {
        ui_.message("Error", QString::fromStdString(message));
        return;
    }
    WaitCursor wait;
    // Keeps a click that arrives during the run from starting a second export inside the first.
    exportButton->setEnabled(false);
    summary->clear();
    // Declared outside the try block so that it outlives the RunExport call that uses its
    // callback.
    ui::ProgressPump pump(progress);
    try {
        const ExportResult r = RunExport(*options, pump.callback());
        progress->setValue(progress->maximum());
        summary->setPlainText(QString::fromStdString(SummaryText(r)));
    } catch (const std::exception& e) {
        // The summary was cleared at the start, so after a failure neither it nor the bar suggests
        // a finished export.
        progress->setValue(0);
        ui_.message("Error", QString::fromStdString(e.what()));
    }
    exportButton->setEnabled(true);
}

}  // namespace chartout
