#pragma once
// The single-system window: what to fix, the wishes and the seed on the left; the preview
// (overview with pictures, full system log) on the right; Keep and Open in browser below.
// It copies its controls into a forge::FormState and shows what the forge gives back.
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "sysforge/forge/form.h"
#include "sysforge/forge/roll.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class UiServices;

// How the window reaches the world outside it: the settings, the pictures, the clock's seed
// and the starting of the browser. Tests replace what they need.
struct ForgeEnvironment {
    std::filesystem::path programDirectory;
    std::filesystem::path picturesDirectory;
    std::string settingsPath;  // empty: the program's own vandor.ini
    std::function<uint64_t()> clockSeed;
    // program, arguments, working directory; empty: started detached
    std::function<void(const QString&, const QStringList&, const QString&)> startProgram;
};

class ForgeWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{1280, 660};  // designed size
    ForgeWindow(UiServices& ui, ForgeEnvironment env, QWidget* parent = nullptr);

    forge::FormState formState() const;
    void setSector(const QString& base);

    void roll();       // from the seed in the box (the clock's when empty)
    void rollAgain();  // from a fresh seed
    void keep();
    void openInBrowser();

    const std::optional<forge::RollOutcome>& shown() const { return shown_; }
    std::optional<int64_t> keptRecord() const { return keptRecord_; }

    QComboBox* primaryType;
    QComboBox* primarySubclass;
    QComboBox* companions;
    std::array<QComboBox*, 2> companionType{};
    std::array<QComboBox*, 2> companionSubclass{};
    std::array<QLineEdit*, 2> companionDistance{};
    std::array<QSpinBox*, 3> coordinates{};
    QCheckBox* wantHabitable;
    QCheckBox* wantRace;
    QCheckBox* wantNoRace;
    QCheckBox* wantGasGiant;
    QCheckBox* wantBelt;
    QSpinBox* minPlanets;
    QLineEdit* seedEdit;
    QPushButton* rollButton;
    QPushButton* rollAgainButton;
    QLabel* summary;
    QTabWidget* previewTabs;
    QTreeWidget* overview;
    QComboBox* ruleSet;
    QPlainTextEdit* log;
    QLineEdit* sectorEdit;
    QPushButton* chooseSectorButton;
    QPushButton* keepButton;
    QPushButton* browserButton;

private:
    void rollFrom(const forge::Choice& choice, uint64_t seed);
    void showOutcome();
    void showLog();
    void chooseSector();
    void companionsChanged();
    QIcon picture(const std::string& file);

    UiServices& ui_;
    ForgeEnvironment env_;
    std::optional<forge::Tables> tables_;
    std::optional<forge::RollOutcome> shown_;
    std::optional<int64_t> keptRecord_;
    QString keptSector_;
    std::map<std::string, QIcon> pictures_;
};
