/*
 * Collects the input for the tharnex library in four dialogs and calls the library when OK is
 * pressed. Sector and report choosers put a base name into a field, and the OK handler reads it
 * from there; log choosers also store the full path and output kind in the dialog's log_, and that
 * is what gets written. Library calls run inside ReportingErrors, so a failure ends in a message.
 * The Alien Generator goes further: it builds a one-planet sector in a temporary directory, has a
 * race generated on it, logs that race and then passes the game system back to the launcher.
 */
#include "generator/launcher/library_dialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <array>
#include <cerrno>
#include <fstream>
#include <string_view>

#include "common/checked.h"
#include "common/errors.h"
#include "display/texts.h"
#include "generator/launcher/form_building.h"
#include "generator/life/race.h"
#include "sector/record_file.h"
#include "sector/records.h"
#include "sector/settings.h"
#include "sector/tables.h"
#include "tharnex/tharnex.h"

namespace {

const QString kStarFilter = QStringLiteral("Star files (*.sun)|*.sun");
const QString kAlienFilter = QStringLiteral("Alien files (*.aln)|*.aln");
// Captions and patterns alternate, separated by bars. The two log filters offer the same patterns
// in the same order and differ only in the Html caption.
const QString kSystemLogFilter = QStringLiteral("Star log file (*.log)|*.log|Html file (*.html)|*.html");
const QString kAlienLogFilter = QStringLiteral("Star log file (*.log)|*.log|Html log file (*.html)|*.html");
const QString kMapFilter = QStringLiteral("Star map files (*.map)|*.map");

// Turns a Qt path into bytes in the encoding the platform uses for file names, since the library
// and the record files take std::string names.
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Runs a chooser for a sector or report base and puts the chosen name, less its extension,
// into the field.
void ChooseBase(UiServices& ui, QLineEdit* field, bool save, const QString& filter, const QString& ext,
                const QString& dir) {
    const auto chosen = save ? ui.chooseSave(QStringLiteral("Save to"), filter, ext, ChooserDirectory(dir))
                             : ui.chooseOpen(QStringLiteral("Open"), filter, ext, ChooserDirectory(dir));
    // A cancelled chooser returns nothing and leaves the field as it was. Otherwise data/alpha.sun
    // is shown as data/alpha.
    if (chosen) field->setText(WithoutExtension(chosen->path));
}

// Runs the log save chooser; the name and the output kind come from the answer.
bool ChooseLog(UiServices& ui, QLineEdit* field, const QString& filter, ChosenLog& log) {
    const auto chosen = ui.chooseSave(QStringLiteral("Save to"), filter, QStringLiteral("log"), ChooserDirectory("log"));
    // Returns before anything is changed, so cancelling keeps an earlier path, output kind and
    // field text together.
    if (!chosen) return false;
    log.path = chosen->path;
    log.outputKind = IsHtmlLog(*chosen, 1) ? tharnex::kOutputHtml : tharnex::kOutputText;
    // For display only: the OK handlers write to log.path, which still has its extension, and not
    // to the field's text.
    field->setText(WithoutExtension(chosen->path));
    return true;
}

// A log written with no file chosen yet asks for one first; false when the user declines.
bool EnsureLog(UiServices& ui, QLineEdit* field, const QString& filter, ChosenLog& log) {
    // The chooser runs only while the path is empty. Once a log has been chosen, later presses of
    // OK write to the same file until the user picks another one.
    return !log.path.isEmpty() || ChooseLog(ui, field, filter, log);
}

// The form has no parent yet; the dialog's main layout takes ownership when it is added there.
QFormLayout* Form() {
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

// The choices of the alien dialog, shown by their table names.
struct Choice {
    const NameTable* table;
    uint8_t code;
};
// The rows are in list order, and SelectedCode uses the list index as the row number. Reordering
// them here changes both sides together; the first row is the preselected one and also the
// fallback.
constexpr std::array<Choice, 6> kWorlds{{
    {&PlanetTypeNames, planet::kTerran},
    {&PlanetTypeNames, planet::kArid},
    {&PlanetTypeNames, planet::kSteppe},
    {&PlanetTypeNames, planet::kJungle},
    {&PlanetTypeNames, planet::kOcean},
    {&PlanetTypeNames, planet::kTundra},
}};
constexpr std::array<Choice, 6> kAtmospheres{{
    {&CompositionNames, composition::kNitrogenOxygen},
    {&CompositionNames, composition::kNitrogen},
    {&CompositionNames, composition::kNitrogenChlorine},
    {&CompositionNames, composition::kNitrogenCarbonDioxide},
    {&CompositionNames, composition::kNitrogenSulfuricAcid},
    {&CompositionNames, composition::kAmmonia},
}};

QString ChoiceText(const Choice& c) { return QString::fromStdString(display::CodeName(*c.table, c.code)); }

// The code of the selected entry; the first entry's code when none is selected.
template <size_t N>
uint8_t SelectedCode(const QComboBox* list, const std::array<Choice, N>& table) {
    // Qt gives -1 when nothing is selected. For kWorlds, index 2 yields planet::kSteppe, and -1
    // yields planet::kTerran.
    const int i = list->currentIndex();
    return i >= 0 && i < static_cast<int>(N) ? table[i].code : table[0].code;
}

// The list index is itself the game-system code, because FillGameSystems adds the names in code
// order. An index outside the range falls back to tharnex::kStandard.
uint8_t SelectedGameSystem(const QComboBox* list) {
    const int i = list->currentIndex();
    return i >= 0 && i < tharnex::kGameSystemCount ? static_cast<uint8_t>(i) : tharnex::kStandard;
}

}  // namespace

// Appends without clearing, so a list that is filled again has to be emptied by the caller first.
// Entries must stay in code order, because SelectedGameSystem reads the index as the code.
void FillGameSystems(QComboBox* list) {
    for (uint8_t g = 0; g < tharnex::kGameSystemCount; ++g) {
        const auto name = tharnex::GameSystemName(g);
        // The length is passed along, so the name does not have to end in a null character.
        list->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
}

// ---- System Logfile ----

SystemLogDialog::SystemLogDialog(UiServices& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    SetUpDialog(this, "TBtnRightDlg1", QStringLiteral("System Logfile"));
    Edit1 = FileField(this, "Edit1", QStringLiteral("starlog"), 8);
    Edit3 = FileField(this, "Edit3", QStringLiteral("starlog"), 8);
    Edit2 = TextField(this, "Edit2", QStringLiteral("0"), 6);
    // Clicking a file field opens its chooser; there are no separate browse buttons.
    Edit1->onClick = [this] { open_sec(); };
    Edit3->onClick = [this] { save_log(); };
    auto* form = Form();
    form->addRow(QStringLiteral("Sector: "), Edit1);
    form->addRow(QStringLiteral("Save to :"), Edit3);
    form->addRow(QStringLiteral("System Id :"), Edit2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this, OKBtn, CancelBtn, [this] { OKBtnClick(); }));
    FixSize(this);
}

void SystemLogDialog::open_sec() { ChooseBase(ui_, Edit1, false, kStarFilter, QStringLiteral("sun"), "data"); }

void SystemLogDialog::save_log() { ChooseLog(ui_, Edit3, kSystemLogFilter, log_); }

void SystemLogDialog::OKBtnClick() {
    // Declining the chooser ends the run before the id is read or the library is called.
    if (!EnsureLog(ui_, Edit3, kSystemLogFilter, log_)) return;
    ReportingErrors(ui_, [this] {
        const auto system = checked_cast<int32_t>(ReadLeadingInt(Edit2->text()));
        // This dialog has no game-system list: its logs always use rule set 1.
        tharnex::main_starlog(Local(Edit1->text()), Local(log_.path), system, tharnex::kAlternity,
                              log_.outputKind);
    });
}

// ---- Alien Logfile ----

AlienLogDialog::AlienLogDialog(UiServices& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    SetUpDialog(this, "TBtnRightDlg2", QStringLiteral("Alien Logfile"));
    Edit1 = FileField(this, "Edit1", QStringLiteral("starlog"), 8);
    Edit2 = FileField(this, "Edit2", QStringLiteral("starlog"), 8);
    Edit3 = TextField(this, "Edit3", QStringLiteral("0"), 6);
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    // Filled here so that the dialog is complete by itself; the launcher clears and refills the
    // list before each showing.
    FillGameSystems(ComboBox1);
    Edit1->onClick = [this] { open_file(); };
    Edit2->onClick = [this] { save_log(); };
    auto* form = Form();
    form->addRow(QStringLiteral("File :"), Edit1);
    form->addRow(QStringLiteral("Save to :"), Edit2);
    form->addRow(QStringLiteral("Alien Id : "), Edit3);
    form->addRow(QStringLiteral("Output :"), ComboBox1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this, OKBtn, CancelBtn, [this] { OKBtnClick(); }));
    FixSize(this);
}

void AlienLogDialog::open_file() { ChooseBase(ui_, Edit1, false, kAlienFilter, QStringLiteral("aln"), "data"); }

void AlienLogDialog::save_log() { ChooseLog(ui_, Edit2, kAlienLogFilter, log_); }

void AlienLogDialog::OKBtnClick() {
    if (!EnsureLog(ui_, Edit2, kAlienLogFilter, log_)) return;
    ReportingErrors(ui_, [this] {
        // Race ids are 16 bits wide. A plain cast would turn 70000 into 4464 and silently select
        // another race, so the checked cast is used, inside the block that reports errors.
        const auto race = checked_cast<uint16_t>(ReadLeadingInt(Edit3->text()));
        tharnex::write_alienlog(Local(Edit1->text()), race, SelectedGameSystem(ComboBox1), log_.outputKind,
                                Local(log_.path));
    });
}

// ---- Sector Report ----

SectorReportDialog::SectorReportDialog(UiServices& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    SetUpDialog(this, "TForm5", QStringLiteral("Sector Report"));
    Edit1 = FileField(this, "Edit1", QStringLiteral("starlog"), 8);
    Edit2 = FileField(this, "Edit2", QStringLiteral("starlog"), 8);
    Edit1->onClick = [this] { open_sec(); };
    Edit2->onClick = [this] { save_map(); };
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Systems"), this), "CheckBox1");
    CheckBox2 = Named(new QCheckBox(QStringLiteral("Alien races"), this), "CheckBox2");
    CheckBox3 = Named(new QCheckBox(QStringLiteral("Summary"), this), "CheckBox3");
    CheckBox4 = Named(new QCheckBox(QStringLiteral("Empires"), this), "CheckBox4");
    // The report starts out with all its parts switched on. The launcher reuses the dialog, so
    // boxes the user clears stay cleared at the next opening.
    for (auto* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) box->setChecked(true);
    auto* form = Form();
    form->addRow(QStringLiteral("File :"), Edit1);
    form->addRow(QStringLiteral("Save to :"), Edit2);
    auto* boxes = new QGridLayout;
    boxes->addWidget(CheckBox1, 0, 0);
    boxes->addWidget(CheckBox2, 0, 1);
    boxes->addWidget(CheckBox3, 1, 0);
    boxes->addWidget(CheckBox4, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(boxes);
    layout->addLayout(OkCancelRow(this, OKBtn, CancelBtn, [this] { OKBtnClick(); }));
    FixSize(this);
}

void SectorReportDialog::open_sec() { ChooseBase(ui_, Edit1, false, kStarFilter, QStringLiteral("sun"), "data"); }

// Keeps only the base name in the field and no ChosenLog, since the report has no choice of output
// kind.
void SectorReportDialog::save_map() { ChooseBase(ui_, Edit2, true, kMapFilter, QStringLiteral("map"), "log"); }

void SectorReportDialog::OKBtnClick() {
    if (Edit2->text().isEmpty()) save_map();
    // save_map returns nothing, so the field is looked at again: if it is still empty, the user
    // cancelled the chooser and no report is made.
    if (Edit2->text().isEmpty()) return;
    ReportingErrors(ui_, [this] {
        // The four flags stand for systems, alien races, summary and empires, in that order. They
        // are all bool, so a swapped pair would compile without a warning.
        tharnex::main_map(Local(Edit1->text()), Local(Edit2->text()), CheckBox1->isChecked(),
                          CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked());
    });
}

// ---- Alien Generator ----

AlienGeneratorDialog::AlienGeneratorDialog(UiServices& ui, std::filesystem::path settingsPath,
                                           uint8_t& gameSystemChoice, QWidget* parent)
    : QDialog(parent), ui_(ui), settingsPath_(std::move(settingsPath)), gameSystemChoice_(gameSystemChoice) {
    SetUpDialog(this, "TForm6", QStringLiteral("Alien Generator"));
    Edit2 = FileField(this, "Edit2", QStringLiteral("starlog"), 8);
    Edit2->onClick = [this] { savelog(); };
    Edit1 = TextField(this, "Edit1", QStringLiteral("15"), 32767);
    Edit3 = TextField(this, "Edit3", QStringLiteral("1.00"), 32767);
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox2 = Named(new QComboBox(this), "ComboBox2");
    ComboBox3 = Named(new QComboBox(this), "ComboBox3");
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Tot. al. disable"), this), "CheckBox1");
    InitLists();
    FillGameSystems(ComboBox3);
    // gameSystemChoice_ is a reference into the launcher, which must outlive this dialog. The
    // index is set after the fill, because an empty list has nothing to select.
    ComboBox3->setCurrentIndex(gameSystemChoice_);

    auto* form = Form();
    form->addRow(QStringLiteral("Save to :"), Edit2);
    form->addRow(QStringLiteral("Temperature"), Edit1);
    form->addRow(QStringLiteral("Gravity"), Edit3);
    form->addRow(QStringLiteral("World"), ComboBox1);
    form->addRow(QStringLiteral("Atmosphere"), ComboBox2);
    form->addRow(QString(), CheckBox1);
    form->addRow(QStringLiteral("Output :"), ComboBox3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this, OKBtn, CancelBtn, [this] { OKBtnClick(); }));
    FixSize(this);
}

void AlienGeneratorDialog::InitLists() {
    ComboBox1->clear();
    ComboBox2->clear();
    // Left empty on purpose: both callers go on with FillGameSystems and then select the
    // remembered system, which this method does not do.
    ComboBox3->clear();
    for (const auto& w : kWorlds) ComboBox1->addItem(ChoiceText(w));
    for (const auto& a : kAtmospheres) ComboBox2->addItem(ChoiceText(a));
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
}

void AlienGeneratorDialog::savelog() { ChooseLog(ui_, Edit2, kAlienLogFilter, log_); }

// Loads the probabilities, checks the input, asks for a log if none is chosen, and only then
// generates. Each failed step returns at once, so the remembered game system changes only after a
// complete run.
void AlienGeneratorDialog::OKBtnClick() {
    bool ok = true;
    // The settings are read anew at every press of OK, so changed alien probabilities count
    // without restarting the launcher.
    ok = ReportingErrors(ui_, [this] { LoadAlienProbabilities(SettingsFile(settingsPath_)); });
    if (!ok) return;

    const auto temperature = ReadWholeInt(Edit1->text());
    // An empty result means the text is not a whole number; it is tested first, because the
    // comparisons dereference the value. Both limits are accepted.
    if (!temperature || *temperature < -50 || *temperature > 100) {
        ui_.message(QStringLiteral("Error"), QStringLiteral("Temperature must be between -50 and 100"));
        return;
    }
    bool numeric = false;
    const double gravity = Edit3->text().trimmed().toDouble(&numeric);
    if (!numeric || !(gravity >= 0.5 && gravity <= 3.0)) {
        ui_.message(QStringLiteral("Error"), QStringLiteral("Gravity must be between 0.5 and 3.0"));
        return;
    }
    const uint8_t worldType = SelectedCode(ComboBox1, kWorlds);
    const uint8_t composition = SelectedCode(ComboBox2, kAtmospheres);
    const bool totAlDisable = CheckBox1->isChecked();
    const uint8_t gameSystem = SelectedGameSystem(ComboBox3);
    // Asked for only after the input has passed, so nobody has to choose a file for values that
    // are then rejected.
    if (!EnsureLog(ui_, Edit2, kAlienLogFilter, log_)) return;

    ok = ReportingErrors(ui_, [&] {
        // The one-planet sector lives in a private directory that goes away in every case,
        // so no file of the user's is ever overwritten or removed.
        QTemporaryDir work(QDir::tempPath() + QStringLiteral("/vandor-alien-XXXXXX"));
        if (!work.isValid()) throw IoError("create a temporary directory in", Local(QDir::tempPath()), errno);
        // A base without extension, shared by the files created here and by the library, which
        // adds its own to the same directory.
        const std::string base = Local(work.filePath(QStringLiteral("temp0")));

        // Creates a name file without any records, so that it exists before the library works on
        // this base.
        RecordFile<NameRecord>(base + ".nam", RawRecordFile::Mode::Create).close();
        PlanetRecord world;
        // No star system is written to this sector, so the planet does not carry the id of one.
        world.system_id = -1;
        // The cast loses nothing, as the value has been checked to lie between -50 and 100.
        world.temperature = static_cast<int16_t>(*temperature);
        world.atmosphere_comp = composition;
        world.planet_type = worldType;                 // so the race's log names its world
        world.pressure = static_cast<float>(gravity);  // the library reads the gravity here
        RecordFile<PlanetRecord> pln(base + ".pln", RawRecordFile::Mode::Create);
        pln.append(world);
        // Closed before the library is given the same base, so that the planet record is
        // completely in the file by then.
        pln.close();

        tharnex::tharnex_ini();
        tharnex::main_alien(static_cast<int16_t>(*temperature), composition, worldType, static_cast<float>(gravity),
                            true, base, 0, totAlDisable, 100);

        // Race 0 is the one just generated, the only one in this new sector. The log has to be
        // written inside this block, because the temporary directory is deleted when the block
        // ends.
        tharnex::write_alienlog(base, 0, gameSystem, log_.outputKind, Local(log_.path));
    });
    if (!ok) return;
    ui_.message(QStringLiteral("Info"), QStringLiteral("Alien Logfile Done"));
    // Writes through the reference into the launcher's member, so a run with index 2 has entry 2
    // preselected at the next opening.
    gameSystemChoice_ = gameSystem;
}
