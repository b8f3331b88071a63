/*
 * Builds the generator's main window and routes its buttons, which open modal dialogs, start
 * separate programs or quit. The constructor creates the controls, then restores the window's
 * place and prepares a first start, and only then creates the dialogs, which take over values set
 * up before them. The dialogs are made once and reused from one opening to the next; the two alien
 * dialogs get their lists refilled before they are shown. Programs are looked up in the program
 * directory, whereas "data" and "log" are relative to the working directory.
 */
#include "generator/launcher/launcher_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProcess>
#include <QStyle>
#include <QVBoxLayout>
#include <array>
#include <vector>
#include <system_error>

#include "common/version.h"
#include "pictures/jpeg_loader.h"
#include "pictures/picture_names.h"
#include "generator/launcher/create_sector_dialog.h"
#include "generator/launcher/form_building.h"
#include "generator/launcher/library_dialogs.h"
#include "generator/launcher/utility_dialogs.h"
#include "generator/physics/stars.h"
#include "ui/window_place.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kAlienSection = "Alien Probabilities";

struct AlienKey {
    const char* key;
    int defaultWeight;
};
// The weights add up to 100 (20 + 30 + 15 + 15 + 15 + 5), so each default reads as a percentage.
constexpr std::array<AlienKey, 6> kAlienKeys{{
    {"Human", 20}, {"Animal", 30}, {"Reptile", 15}, {"Insect", 15}, {"Misc", 15}, {"Exotic", 5},
}};

// Window place and size with their defaults, in the order they are applied.
struct GeometryKey {
    const char* key;
    int defaultValue;
};
constexpr GeometryKey kHeight{"Height", 324};
constexpr GeometryKey kWidth{"Width", 513};
constexpr GeometryKey kLeft{"Left", 349};
constexpr GeometryKey kTop{"Top", 201};

// Makes a working directory; a failure is of no consequence here.
void EnsureDirectory(const char* name) {
    // Passing ec selects the overloads that report an error through it instead of throwing, so a
    // read-only working directory cannot stop the window from being built. Only the last path
    // level is created.
    std::error_code ec;
    if (!fs::is_directory(name, ec)) fs::create_directory(name, ec);
}

// An empty hint leaves the button without a tooltip, as for "About". The common minimum width
// keeps short captions such as "Quit" from giving narrow buttons.
QPushButton* LaunchButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* b = Named(new QPushButton(caption, parent), name);
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setMinimumWidth(100);
    return b;
}

}  // namespace

// Collects the stellar and the alien weights in one list, each with its own section, so that a
// single write call hands over both groups.
void WriteProbabilityDefaults(SettingsFile& settings) {
    std::vector<SettingsValue> values;
    for (const auto& k : kStellarKeys) values.push_back({kStellarSection, k.key, k.defaultWeight});
    for (const auto& k : kAlienKeys) values.push_back({kAlienSection, k.key, k.defaultWeight});
    settings.write(values);
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    SetUpDialog(this, "TAboutBox", QStringLiteral("About"));
    auto* icon = Named(new QLabel(this), "ProgramIcon");
    const QIcon programIcon = QApplication::windowIcon();
    // An application without a window icon gets the style's computer icon, so the box does not
    // show an empty place.
    icon->setPixmap((programIcon.isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : programIcon).pixmap(48, 48));
    auto* product = Named(new QLabel(QStringLiteral("Quillon Generator for Windows"), this), "ProductName");
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    auto* version = Named(new QLabel(QStringLiteral("Version  " QUILLON_SHORT_VERSION), this), "Version");
    OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(product);
    text->addWidget(version);
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(OKButton);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(row);
    FixSize(this);
}

// Members are initialised in the order of their declaration, so env_ is filled before settings_
// picks its path from it. The environment parameter has been moved from by then and must not be
// read. With no settingsPath and a program directory of /opt/gen, the settings are in
// /opt/gen/vandor.ini.
LauncherWindow::LauncherWindow(UiServices& ui, LauncherEnvironment environment, QWidget* parent)
    : QMainWindow(parent),
      ui_(ui),
      env_(std::move(environment)),
      settings_(env_.settingsPath.empty() ? env_.programDirectory / "vandor.ini" : env_.settingsPath) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Quillon Generator for Windows"));
    BuildControls();
    // Has to follow BuildControls, because it enables or disables Button14, and has to precede the
    // dialogs, because it sets the gameSystemChoice that the Alien Generator's constructor reads.
    FormCreate();

    const fs::path settingsPath = settings_.path();
    createSector = new CreateSectorDialog(ui_, settingsPath, this);
    systemLog = new SystemLogDialog(ui_, this);
    alienLog = new AlienLogDialog(ui_, this);
    sectorReport = new SectorReportDialog(ui_, this);
    // Takes gameSystemChoice by reference and writes the newly confirmed system straight back into
    // this window.
    alienGenerator = new AlienGeneratorDialog(ui_, settingsPath, gameSystemChoice, this);
    aboutBox = new AboutBox(this);
    coloniesReport = new ColoniesReportDialog(ui_, this);
    merger = new SectorMergerDialog(ui_, this);
}

LauncherWindow::~LauncherWindow() = default;

void LauncherWindow::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Label1 = Named(new QLabel(QStringLiteral("Quillon Generator v" QUILLON_SHORT_VERSION), central), "Label1");
    QFont title = Label1->font();
    title.setBold(true);
    // Scales the default font instead of fixing a size, so the title follows the desktop's
    // setting: 9 points become 14.4.
    title.setPointSizeF(title.pointSizeF() * 1.6);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);

    Image1 = Named(new QLabel(central), "Image1");
    // The fixed size reserves the place even when no picture can be loaded, so the layout is the
    // same either way.
    Image1->setFixedSize(LauncherPictureWidth, LauncherPictureHeight);
    Image1->setAlignment(Qt::AlignCenter);
    // The picture is decoration: an exception from loading it must not leave the constructor, or
    // the launcher would not start at all.
    try {
        const auto pictures =
            env_.picturesDirectory.empty() ? env_.programDirectory / "pictures" : env_.picturesDirectory;
        const auto path = pictures / std::string(LauncherPicture);
        Image1->setPixmap(QPixmap::fromImage(LoadJpeg(path.string())));
    } catch (const std::exception&) {
        // No picture yet: the place stays empty.
    }

    // Created in the reading order of the grid below, not by number. Qt's default Tab order
    // follows creation, so Tab goes through the rows from left to right and ends at Quit before
    // entering the group box.
    Button1 = LaunchButton(central, "Button1", QStringLiteral("Create sector"), QStringLiteral("Create a new sector"));
    Button2 = LaunchButton(central, "Button2", QStringLiteral("System Log"), QStringLiteral("Create a logfile of star system"));
    Button3 = LaunchButton(central, "Button3", QStringLiteral("Alien Log"), QStringLiteral("Create a logfile of an alien race"));
    Button5 = LaunchButton(central, "Button5", QStringLiteral("Sector Report"), QStringLiteral("Create a summary logfile of a sector "));
    Button6 = LaunchButton(central, "Button6", QStringLiteral("Alien Gen"), QStringLiteral("Generate an alien race in a logfile"));
    Button8 = LaunchButton(central, "Button8", QStringLiteral("Colonies Rpt"),
                           QStringLiteral("Create a report of all colonies owned by a race"));
    Button13 = LaunchButton(central, "Button13", QStringLiteral("Merger"), QStringLiteral("To merge two sectors"));
    Button7 = LaunchButton(central, "Button7", QStringLiteral("About"), QString());
    Button4 = LaunchButton(central, "Button4", QStringLiteral("Quit"), QStringLiteral("Exit Quillon Generator"));

    // The buttons in this box are the ones that go through StartProgram; those outside it open a
    // dialog or quit.
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Launch Pad"), central), "GroupBox1");
    Button9 = LaunchButton(GroupBox1, "Button9", QStringLiteral("Browser"), QStringLiteral("Launch Quillon Browser"));
    Button10 = LaunchButton(GroupBox1, "Button10", QStringLiteral("Polisium"), QStringLiteral("Launch Polisium"));
    Button11 = LaunchButton(GroupBox1, "Button11", QStringLiteral("Locatrix"), QStringLiteral("Launch Locatrix"));
    Button12 = LaunchButton(GroupBox1, "Button12", QStringLiteral("Export ChV"),
                            QStringLiteral("Export a sector to a ChView format"));
    Button14 = LaunchButton(GroupBox1, "Button14", QStringLiteral("Sysforge"), QStringLiteral("Create system from scratch"));
    Button15 = LaunchButton(GroupBox1, "Button15", QStringLiteral("Marchant"), QStringLiteral("Launch Marchant"));

    auto* pad = new QGridLayout(GroupBox1);
    pad->addWidget(Button9, 0, 0);
    pad->addWidget(Button10, 0, 1);
    pad->addWidget(Button11, 0, 2);
    pad->addWidget(Button12, 1, 0);
    pad->addWidget(Button14, 1, 1);
    pad->addWidget(Button15, 1, 2);

    auto* tools = new QGridLayout;
    tools->addWidget(Button1, 0, 0);
    tools->addWidget(Button2, 0, 1);
    tools->addWidget(Button3, 0, 2);
    tools->addWidget(Button5, 1, 0);
    tools->addWidget(Button6, 1, 1);
    tools->addWidget(Button8, 1, 2);
    tools->addWidget(Button13, 2, 0);
    tools->addWidget(Button7, 2, 1);
    tools->addWidget(Button4, 2, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(Label1);
    right->addStretch(1);
    right->addLayout(tools);
    right->addStretch(1);
    right->addWidget(GroupBox1);
    auto* layout = new QHBoxLayout(central);
    // With stretch 0 here and 1 for the right column, extra window width goes to the buttons and
    // the picture keeps its place.
    layout->addWidget(Image1, 0, Qt::AlignVCenter);
    layout->addLayout(right, 1);

    // The array size must equal the number of rows: with fewer rows the remaining entries would
    // hold null pointers, and connect would be called with them.
    const std::array<std::pair<QPushButton*, void (LauncherWindow::*)()>, 15> actions{{
        {Button1, &LauncherWindow::Button1Click},   {Button2, &LauncherWindow::Button2Click},
        {Button3, &LauncherWindow::Button3Click},   {Button4, &LauncherWindow::Button4Click},
        {Button5, &LauncherWindow::Button5Click},   {Button6, &LauncherWindow::Button6Click},
        {Button7, &LauncherWindow::Button7Click},   {Button8, &LauncherWindow::Button8Click},
        {Button9, &LauncherWindow::Button9Click},   {Button10, &LauncherWindow::Button10Click},
        {Button11, &LauncherWindow::Button11Click}, {Button12, &LauncherWindow::Button12Click},
        {Button13, &LauncherWindow::Button13Click}, {Button14, &LauncherWindow::Button14Click},
        {Button15, &LauncherWindow::Button15Click},
    }};
    for (const auto& [button, action] : actions) {
        // The init-capture copies the member pointer into the lambda. The table is a local that is
        // gone when a click arrives, and before C++20 a structured binding cannot be captured by
        // its plain name. The lambda takes no parameter, so the checked flag of the clicked signal
        // is dropped.
        connect(button, &QPushButton::clicked, this, [this, action = action] { (this->*action)(); });
    }
}

void LauncherWindow::FormCreate() {
    const int height = settings_.readInt(kSettingsSection, kHeight.key, kHeight.defaultValue);
    const int width = settings_.readInt(kSettingsSection, kWidth.key, kWidth.defaultValue);
    const int left = settings_.readInt(kSettingsSection, kLeft.key, kLeft.defaultValue);
    const int top = settings_.readInt(kSettingsSection, kTop.key, kTop.defaultValue);
    // The size is set first, so that the move already deals with the final window size. Without
    // stored values the window is 513 by 324 at 349, 201.
    resize(width, height);
    MoveOnScreen(*this, left, top);

    EnsureDirectory("data");
    // A missing "log" directory marks the first start: the probabilities get their defaults.
    std::error_code ec;
    if (!fs::is_directory("log", ec)) {
        ReportingErrors(ui_, [this] { WriteProbabilityDefaults(settings_); });
        // Created after the defaults are written, because its presence makes later starts skip
        // this block. Made any earlier, it would hide the first start. Removing the directory by
        // hand brings the defaults back at the next start.
        EnsureDirectory("log");
    }

    // Started from the program's folder, so looked for there, not in the working directory.
    Button14->setEnabled(QFileInfo::exists(QString::fromStdString((env_.programDirectory / "sysforge").string())));
    gameSystemChoice = 0;
}

// Joins the name to the program directory and also makes that directory the working directory of
// the new process: "browser" with /opt/gen runs /opt/gen/browser in /opt/gen. A startProgram
// function in the environment replaces the QProcess call entirely.
void LauncherWindow::StartProgram(const QString& name) {
    const QString directory = QString::fromStdString(env_.programDirectory.string());
    const QString program = QString::fromStdString((env_.programDirectory / name.toStdString()).string());
    if (env_.startProgram) {
        env_.startProgram(program, directory);
    } else {
        QProcess::startDetached(program, {}, directory);
    }
}

void LauncherWindow::Button1Click() { createSector->exec(); }
// The result of exec is not needed: the dialog's own OK handler does the work while the dialog is
// up.
void LauncherWindow::Button2Click() { systemLog->exec(); }

// FillGameSystems only appends, and the dialog's constructor has already filled the list, so
// without the clear each opening would add the systems once more. The selection goes back to the
// first entry every time, unlike in the Alien Generator.
void LauncherWindow::PrepareAlienLog() {
    alienLog->ComboBox1->clear();
    FillGameSystems(alienLog->ComboBox1);
    alienLog->ComboBox1->setCurrentIndex(0);
}

void LauncherWindow::Button3Click() {
    PrepareAlienLog();
    alienLog->exec();
}

void LauncherWindow::Button4Click() {
    // Only Quit keeps the window's place; any other way of closing forgets it.
    ReportingErrors(ui_, [this] {
        // width and height leave out the window frame, just as resize expects them at the next
        // start, while x and y include it.
        settings_.write({{kSettingsSection, kHeight.key, height()},
                         {kSettingsSection, kWidth.key, width()},
                         {kSettingsSection, kLeft.key, x()},
                         {kSettingsSection, kTop.key, y()}});
    });
    // Reached even when the settings could not be written: the error is reported, but it does not
    // keep the user from quitting.
    close();
}

void LauncherWindow::Button5Click() { sectorReport->exec(); }

// InitLists empties the game-system list without refilling it, so the fill has to come next, and
// the index can be set only once the entries exist. Selecting gameSystemChoice brings back the
// system of the last successful run.
void LauncherWindow::PrepareAlienGenerator() {
    alienGenerator->InitLists();
    FillGameSystems(alienGenerator->ComboBox3);
    alienGenerator->ComboBox3->setCurrentIndex(gameSystemChoice);
}

void LauncherWindow::Button6Click() {
    PrepareAlienGenerator();
    alienGenerator->exec();
}

void LauncherWindow::Button7Click() { aboutBox->exec(); }
void LauncherWindow::Button8Click() { coloniesReport->exec(); }
void LauncherWindow::Button9Click() { StartProgram(QStringLiteral("browser")); }
void LauncherWindow::Button10Click() { StartProgram(QStringLiteral("polisium")); }
void LauncherWindow::Button11Click() { StartProgram(QStringLiteral("locatrix")); }
void LauncherWindow::Button12Click() { StartProgram(QStringLiteral("chartout")); }
void LauncherWindow::Button13Click() { merger->exec(); }
// The button was enabled or disabled once, in FormCreate, so a sysforge added while the launcher
// is running becomes available only after a restart.
void LauncherWindow::Button14Click() { StartProgram(QStringLiteral("sysforge")); }

// Checks for the program at every click, unlike the Sysforge button, so Marchant can be unpacked
// while the launcher is open. Until then the user gets the message and nothing is started.
void LauncherWindow::Button15Click() {
    if (!QFileInfo::exists(QString::fromStdString((env_.programDirectory / "marchant").string()))) {
        ui_.message(QStringLiteral("Info"),
                    QStringLiteral("Please download and decompress Marchant in the same directory than Quillon Generator"));
        return;
    }
    StartProgram(QStringLiteral("marchant"));
}
