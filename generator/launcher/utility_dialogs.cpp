/*
 * Builds two forms, one for a report on colonies and one for merging two sectors, and ties their
 * file fields to choosers. A click on such a field runs ChooseInto, which puts the chosen path
 * into both a base string and the field. The work takes its file names from the base strings, not
 * from the field texts. Each OK handler therefore opens the chooser for a base that is still empty
 * and gives up if it stays empty. Failures of the work itself end in message boxes.
 */
#include "generator/launcher/utility_dialogs.h"

#include <QFile>
#include <QVBoxLayout>

#include "common/errors.h"
#include "generator/launcher/form_building.h"
#include "generator/utilities/colonies_report.h"

namespace {

const QString kColonyStarFilter = QStringLiteral("Star Files (*.sun)|*.sun");
const QString kColonyLogFilter = QStringLiteral("Logfiles (*.log)|*.log");
const QString kColonyFileName = QStringLiteral("ColonyLog");
const QString kMergeFilter = QStringLiteral("Star files (*.sun)|*.sun");

// Converts with the encoding Qt uses for file names, since the report and merge functions are
// handed std::string paths.
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Runs a chooser; on confirmation the name less its extension goes into `base` and the field.
bool ChooseInto(UiServices& ui, bool save, const QString& filter, const QString& ext, const QString& dir,
                QString& base, QLineEdit* field, const QString& fileName = QString()) {
    const auto chosen = save ? ui.chooseSave(QStringLiteral("Save to"), filter, ext, dir, fileName)
                             : ui.chooseOpen(QStringLiteral("Open"), filter, ext, dir, fileName);
    // A dismissed chooser changes neither base nor field, so an earlier choice survives.
    if (!chosen) return false;
    base = WithoutExtension(chosen->path);
    field->setText(base);
    return true;
}

}  // namespace

// ---- Colonies Report Log ----

ColoniesReportDialog::ColoniesReportDialog(UiServices& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    SetUpDialog(this, "TForm8", QStringLiteral("Colonies Report Log"));
    Edit1 = FileField(this, "Edit1", QStringLiteral("starlog"), 8);
    Edit3 = FileField(this, "Edit3", QStringLiteral("starlog"), 8);
    Edit2 = TextField(this, "Edit2", QStringLiteral("0"), 6);
    Edit1->onClick = [this] { Edit1Click(); };
    Edit3->onClick = [this] { Edit3Click(); };
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Sector: "), Edit1);
    form->addRow(QStringLiteral("Save to :"), Edit3);
    form->addRow(QStringLiteral("Race :"), Edit2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // This row accepts the dialog after OKBtnClick returns, so it closes even when a chooser was
    // dismissed or the report failed.
    layout->addLayout(OkCancelRow(this, OKBtn, CancelBtn, [this] { OKBtnClick(); }));
    FixSize(this);
}

void ColoniesReportDialog::Edit1Click() {
    ChooseInto(ui_, false, kColonyStarFilter, QStringLiteral("sun"), ChooserDirectory("data"), ReportSectorBase, Edit1,
               kColonyFileName);
}

void ColoniesReportDialog::Edit3Click() {
    ChooseInto(ui_, true, kColonyLogFilter, QStringLiteral("log"), ChooserDirectory("log"), ReportOutputBase, Edit3,
               kColonyFileName);
}

void ColoniesReportDialog::OKBtnClick() {
    // Nothing chosen yet: ask, rather than look for nameless files in the working directory.
    if (ReportSectorBase.isEmpty()) Edit1Click();
    // Still empty means the chooser was dismissed: no report is written and the second chooser
    // does not open.
    if (ReportSectorBase.isEmpty()) return;
    if (ReportOutputBase.isEmpty()) Edit3Click();
    if (ReportOutputBase.isEmpty()) return;
    // The returned bool is not needed, as the dialog closes either way. A race text without
    // leading digits is read as 0.
    ReportingErrors(ui_, [this] {
        WriteColoniesReport(Local(ReportSectorBase), Local(ReportOutputBase), ReadLeadingInt(Edit2->text()));
    });
}

// ---- Sector Merger ----

SectorMergerDialog::SectorMergerDialog(UiServices& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    SetUpDialog(this, "TFormMerger", QStringLiteral("Sector Merger "));
    // 32767 is also the default maximum length of a QLineEdit, so typing is in effect not limited
    // further.
    Edit1 = FileField(this, "Edit1", QStringLiteral("starlog1"), 32767);
    Edit2 = FileField(this, "Edit2", QStringLiteral("starlog2"), 32767);
    Edit1->onClick = [this] { Edit1Click(); };
    Edit2->onClick = [this] { Edit2Click(); };
    // The buttons are made by hand because OkCancelRow would accept the dialog after each OK. Here
    // Button1Click leaves it open, and another merge can follow.
    Button1 = Named(new QPushButton(QStringLiteral("OK"), this), "Button1");
    Button2 = Named(new QPushButton(QStringLiteral("Cancel"), this), "Button2");
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Main Sector  "), Edit1);
    form->addRow(QStringLiteral("Sector to add"), Edit2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    FixSize(this);
}

void SectorMergerDialog::Edit1Click() {
    ChooseInto(ui_, false, kMergeFilter, QStringLiteral("sun"), ChooserDirectory("data"), MergeMainBase, Edit1);
}

void SectorMergerDialog::Edit2Click() {
    ChooseInto(ui_, false, kMergeFilter, QStringLiteral("sun"), ChooserDirectory("data"), MergeAddBase, Edit2);
}

// Both bases must be known before the merge starts; dismissing either chooser ends the attempt
// without a message.
void SectorMergerDialog::Button1Click() {
    if (MergeMainBase.isEmpty()) Edit1Click();
    if (MergeMainBase.isEmpty()) return;
    if (MergeAddBase.isEmpty()) Edit2Click();
    if (MergeAddBase.isEmpty()) return;
    MergeSummary summary;
    // Handlers are tried in order, so SameSectorError comes first and shows its own text alone.
    // Other standard exceptions get the sentence about nothing being changed in front of theirs.
    try {
        summary = MergeSectors(Local(MergeMainBase), Local(MergeAddBase), hooks);
    } catch (const SameSectorError& e) {
        ui_.message(QStringLiteral("Error"), QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception& e) {
        ui_.message(QStringLiteral("Error"),
                    QStringLiteral("The merge failed and nothing was changed.\n") + QString::fromUtf8(e.what()));
        return;
    }
    QString text = QStringLiteral("The 2 sectors have been merged");
    // Each note becomes a paragraph of its own; without notes the first sentence stands alone.
    for (const std::string& note : MergeNotes(summary)) text += QStringLiteral("\n\n") + QString::fromStdString(note);
    ui_.message(QStringLiteral("Info"), text);
}

void SectorMergerDialog::Button2Click() { reject(); }
