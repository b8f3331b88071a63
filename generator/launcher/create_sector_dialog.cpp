/*
 * Builds the form for a new sector and runs the sweep on the window's own thread. OK leads to
 * OKBtnClick, which turns the field texts into a SweepParams, asks before an existing sector is
 * replaced and hands over to RunSweep. During the sweep GaugeMonitor calls the pump after each
 * cell, so a click on Cancel can reach reject(), which raises cancel_requested; the pump sees that
 * flag and the monitor passes the stop on. Because events run inside the sweep, sweeping_ has to
 * keep a second one from starting.
 */
#include "generator/launcher/create_sector_dialog.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "common/errors.h"
#include "generator/generation/sweep.h"
#include "generator/launcher/form_building.h"
#include "sector/sector_files.h"
#include "sector/text.h"
#include "ui/progress_pump.h"

namespace {

// Physics messages of the sweep as modal boxes.
class DialogDiagnostics final : public Diagnostics {
public:
    explicit DialogDiagnostics(UiServices& ui) : ui_(ui) {}
    void message(std::string_view caption, std::string_view text) override {
        // A string_view need not end in a zero byte, so the length goes along with the pointer.
        ui_.message(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

private:
    UiServices& ui_;
};

// Drives the gauge and keeps the window alive while the sweep runs on the window's thread.
class GaugeMonitor final : public SweepMonitor {
public:
    // The pump gets the address of the flag, not its value: reject() raises it in mid-sweep, and a
    // copy would stay false.
    GaugeMonitor(QProgressBar* gauge, const bool& cancel) : gauge_(gauge), pump_(gauge, &cancel) {}
    void begin(int64_t totalCells) override {
        gauge_->setValue(0);
        // The bar counts in cells. RunSweep reads this maximum back as the total for its message
        // about a cancelled sweep.
        gauge_->setMaximum(static_cast<int>(totalCells));
        total_ = totalCells;
    }
    void cellDone(int64_t cellsDone, const SweepResult&) override {
        // The pump gets the share done, so 50 of 200 cells give 0.25, and its false answer means
        // stop. A total of 0 counts as complete, which avoids dividing by zero.
        cancelled_ = !pump_(total_ > 0 ? static_cast<double>(cellsDone) / static_cast<double>(total_) : 1.0);
    }
    // Repeats the pump's latest answer, so it stays false until the first cell is done.
    bool cancelRequested() override { return cancelled_; }

private:
    QProgressBar* gauge_;
    ui::ProgressPump pump_;
    int64_t total_ = 0;
    bool cancelled_ = false;
};

// Characters without a Windows-1252 form, and control characters, are stored as '?'.
std::string ToRecordText(const QString& text) {
    std::string out;
    // toUcs4 joins surrogate pairs, so an emoji becomes one '?' and not two.
    for (const uint c : text.toUcs4()) {
        // The length of 1 is needed because c is a single code point with no terminator after it.
        const auto one = NameToCp1252(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1).toStdString());
        out += one ? *one : std::string("?");
    }
    return out;
}

// Holds a value at the nearer end of the int32 range instead of letting it wrap: 3000000000
// becomes 2147483647.
int32_t ToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CreateSectorDialog::CreateSectorDialog(UiServices& ui, std::filesystem::path settingsPath, QWidget* parent)
    : QDialog(parent), ui_(ui), settingsPath_(std::move(settingsPath)) {
    SetUpDialog(this, "TBtnRightDlg", QStringLiteral("Create Sector"));
    Edit8 = TextField(this, "Edit8", QStringLiteral("starlog"), 50);
    // The 8 limits typing only; a path put here by opensec() may be longer. The TextField limits
    // cut any text, whoever sets it.
    Edit1 = FileField(this, "Edit1", QStringLiteral("starlog"), 8);
    Edit1->onClick = [this] { opensec(); };
    Edit3 = TextField(this, "Edit3", QStringLiteral("0"), 6);
    Edit4 = TextField(this, "Edit4", QStringLiteral("0"), 6);
    Edit5 = TextField(this, "Edit5", QStringLiteral("0"), 6);
    Edit6 = TextField(this, "Edit6", QStringLiteral("8"), 3);
    Edit7 = TextField(this, "Edit7", QStringLiteral("25"), 3);
    Edit9 = TextField(this, "Edit9", QStringLiteral("50"), 2);
    for (auto* e : {Edit3, Edit4, Edit5, Edit6, Edit7, Edit9}) e->setMaximumWidth(70);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Gaia"), this), "CheckBox1");
    CheckBox3 = Named(new QCheckBox(QStringLiteral("New file"), this), "CheckBox3");
    CheckBox2 = Named(new QCheckBox(QStringLiteral("Tot. al disable"), this), "CheckBox2");
    CheckBox4 = Named(new QCheckBox(QStringLiteral("2D Sector"), this), "CheckBox4");
    NamesBox = Named(new QCheckBox(QStringLiteral("Name systems and worlds"), this), "NamesBox");
    CheckBox3->setChecked(true);
    Gauge1 = Named(new QProgressBar(this), "Gauge1");
    // A placeholder range: begin() replaces the maximum with the number of cells.
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);
    // No style sheet: the bar takes its colours from the palette, so a dark desktop theme gets a
    // dark bar with its own highlight rather than a white box.

    auto label = [this](const QString& text) { return new QLabel(text, this); };
    auto* grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("Name : ")), 0, 0, Qt::AlignRight);
    grid->addWidget(Edit8, 0, 1, 1, 4);
    grid->addWidget(label(QStringLiteral("File : ")), 1, 0, Qt::AlignRight);
    grid->addWidget(Edit1, 1, 1, 1, 4);
    grid->addWidget(label(QStringLiteral("X :")), 2, 0, Qt::AlignRight);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(label(QStringLiteral("Density : ")), 2, 2, Qt::AlignRight);
    grid->addWidget(Edit6, 2, 3);
    grid->addWidget(label(QStringLiteral("%")), 2, 4);
    grid->addWidget(label(QStringLiteral("Y :")), 3, 0, Qt::AlignRight);
    grid->addWidget(Edit4, 3, 1);
    grid->addWidget(label(QStringLiteral("Size :")), 3, 2, Qt::AlignRight);
    grid->addWidget(Edit7, 3, 3);
    grid->addWidget(label(QStringLiteral("Pc")), 3, 4);
    grid->addWidget(label(QStringLiteral("Z : ")), 4, 0, Qt::AlignRight);
    grid->addWidget(Edit5, 4, 1);
    grid->addWidget(label(QStringLiteral("Max Spatial Age")), 4, 2, Qt::AlignRight);
    grid->addWidget(Edit9, 4, 3);
    auto* boxes = new QGridLayout;
    boxes->addWidget(CheckBox1, 0, 0);
    boxes->addWidget(CheckBox3, 0, 1);
    boxes->addWidget(CheckBox2, 1, 0);
    boxes->addWidget(CheckBox4, 1, 1);
    boxes->addWidget(NamesBox, 2, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(boxes);
    layout->addWidget(Gauge1);
    // OK closes the dialog after its sweep, also after a size message.
    layout->addLayout(OkCancelRow(this, OKBtn, CancelBtn, [this] { OKBtnClick(); }));
    // OkCancelRow has already connected Cancel to QDialog::reject. With both connections in place,
    // one click would call reject() twice.
    disconnect(CancelBtn, nullptr, this, nullptr);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    FixSize(this);
}

void CreateSectorDialog::opensec() {
    const auto chosen = ui_.chooseSave(QStringLiteral("Save to"), QStringLiteral("Star files (*.sun)|*.sun"),
                                       QStringLiteral("sun"), ChooserDirectory(QStringLiteral("data")));
    // A dismissed chooser leaves the field as it was. A choice of "data/alpha.sun" shows as
    // "data/alpha".
    if (chosen) Edit1->setText(WithoutExtension(chosen->path));
}

void CreateSectorDialog::CancelBtnClick() { reject(); }

// Escape and closing the window come here too, not just the Cancel button. The dialog hides at
// once, while a running sweep goes on until its next check of the flag.
void CreateSectorDialog::reject() {
    cancel_requested = true;
    QDialog::reject();
}

// Origin and density take leading digits, so "12abc" is 12 and "abc" is 0. Size and age must be
// whole numbers, or a fallback takes their place. sizeOk gathers the size check and the replace
// answer, and no sweep starts once it is false.
void CreateSectorDialog::OKBtnClick() {
    // The sweep pumps events; a second OK meanwhile must not start a sweep inside it.
    if (sweeping_) return;

    SweepParams params;
    params.origin_x = ToInt32(ReadLeadingInt(Edit3->text()));
    params.origin_y = ToInt32(ReadLeadingInt(Edit4->text()));
    params.origin_z = ToInt32(ReadLeadingInt(Edit5->text()));
    // Only the upper end is held to a percentage: "150" becomes 100, while "-5" stays -5.
    params.density = static_cast<int>(std::clamp<int64_t>(ReadLeadingInt(Edit6->text()), INT32_MIN, 100));
    // The second cut comes after the conversion because kSectorNameLength applies to the converted
    // text.
    params.sector_name = CutTo(ToRecordText(Edit8->text().left(50)), kSectorNameLength);
    params.base_name = Edit1->text().isEmpty() ? std::string("starlog") : QFile::encodeName(Edit1->text()).toStdString();
    params.new_file = CheckBox3->isChecked();
    params.gaia = CheckBox1->isChecked();
    params.tot_al_disable = CheckBox2->isChecked();
    params.sector_2d = CheckBox4->isChecked();
    params.names = NamesBox->isChecked();
    params.settings_path = settingsPath_;

    auto size = ReadWholeInt(Edit7->text());
    if (!size) {
        // The fallback is written back so that the field shows the size the sweep really uses.
        Edit7->setText(QStringLiteral("10"));
        size = 10;
    }
    bool sizeOk = true;
    if (*size > kMaxSectorSize) {
        ui_.message(QStringLiteral("Error"), QStringLiteral("Size should be inferior to 201"));
        sizeOk = false;
    } else if (*size < 1) {
        ui_.message(QStringLiteral("Error"), QStringLiteral("Size should be superior to 1"));
        sizeOk = false;
    }
    auto age = ReadWholeInt(Edit9->text());
    if (!age) {
        Edit9->setText(QStringLiteral("50"));
        age = 50;
    }
    // A typed "-5" would not fit the byte: no space age is the nearest meaning.
    params.max_spatial_age = static_cast<uint8_t>(std::clamp<int64_t>(*age, 0, 255));

    // The answer covers the sector asked about: one that appears in the meantime is refused by
    // the sweep, not replaced unasked.
    params.replace = sizeOk && params.new_file && SectorExists(params.base_name);
    // The question appears only for a new file over an existing sector. A no clears sizeOk, which
    // leaves that sector untouched.
    if (params.replace && !ui_.ask(QStringLiteral("Confirm"), QString::fromStdString(ReplaceSectorQuestion(params.base_name)))) {
        sizeOk = false;
    }
    if (sizeOk) {
        // Cells count from 0, so size 25 gives 24. The cast cannot lose anything, as the size has
        // passed both checks.
        params.last_cell = static_cast<int32_t>(*size - 1);
        RunSweep(params);
    }
    // Empties the bar after a sweep, a failure or a refusal alike. The early return at the top
    // skips this, so a second OK cannot reset the bar of a running sweep.
    Gauge1->setValue(0);
}

// Expects parameters already checked by OKBtnClick. A standard exception is held as text, so
// sweeping_ and the OK button are restored after a failure as well.
void CreateSectorDialog::RunSweep(SweepParams& params) {
    sweeping_ = true;
    // A Cancel with no sweep running also leaves the flag raised; without this reset the next
    // sweep would stop at its first check.
    cancel_requested = false;
    // OK would close the dialog under the running sweep; Cancel stays the way out.
    OKBtn->setEnabled(false);
    std::optional<QString> failure;
    SweepResult result;
    {
        WaitCursor hourglass;
        DialogDiagnostics diagnostics(ui_);
        GaugeMonitor monitor(Gauge1, cancel_requested);
        try {
            result = SweepSector(params, diagnostics, monitor);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    sweeping_ = false;
    OKBtn->setEnabled(true);
    // After the hourglass is gone: the finished systems stay, the message says why it stopped.
    if (failure) {
        ui_.message(QStringLiteral("Error"), *failure);
        // When SweepSector throws, result is never assigned, so there are no counts to report.
        return;
    }
    // What the sweep wrote, or, cancelled, what it kept.
    const QString what = QStringLiteral("%1 systems, %2 planets and belts, %3 moons and rings, %4 native races")
                             .arg(result.systems).arg(result.planets).arg(result.moons).arg(result.races);
    const QString where = QString::fromStdString(params.base_name);
    // The path and the summary go into one arg call, which fills both places in a single pass.
    // Chained calls would take a "%1" inside a path for a placeholder.
    ui_.message(QStringLiteral("Info"), result.cancelled
                                            ? QStringLiteral("Cancelled after %1 of %2 cells: the sector %3 keeps the %4 "
                                                             "swept so far, each system whole.")
                                                  .arg(result.cells).arg(Gauge1->maximum()).arg(where, what)
                                            : QStringLiteral("%1 written to %2.").arg(what, where));
}
