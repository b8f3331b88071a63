#pragma once
// The exporter's window: sector, formats, record kinds, region, output folder, progress and
// the summary. It only copies its controls into an ExportForm and shows what comes back.
#include <QSize>
#include <QWidget>
#include <array>

#include "chartout/export/form.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class UiServices;

namespace chartout {

class ExportWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{720, 520};  // designed size
    ExportWindow(UiServices& ui, QWidget* parent = nullptr);
    ExportForm form() const;
    void setSector(const QString& path);
    void setOutDir(const QString& path);
    void runExport();

    QLineEdit* sectorEdit;
    QLineEdit* outDirEdit;
    QLineEdit* mapEdit;
    std::array<QCheckBox*, kFormatCount> formatBoxes{};
    std::array<QCheckBox*, 6> includeBoxes{};
    QComboBox* regionCombo;
    QStackedWidget* regionStack;
    std::array<QSpinBox*, 6> boxSpins{};
    std::array<QDoubleSpinBox*, 4> sphereSpins{};
    QProgressBar* progress;
    QPlainTextEdit* summary;
    QPushButton* exportButton;

private:
    void browseSector();
    void browseOutDir();
    UiServices& ui_;
};

}  // namespace chartout
