// Lays every picture out on one sheet with its file name, to review them at a glance.
// Usage: picture-sheet OUT.png [PICTURES_DIR [FILE_NAME...]]
// (default: every picture, from the pictures directory beside this program)
#include "pictures/jpeg_loader.h"
#include "pictures/picture_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [PICTURES_DIR [FILE_NAME...]]\n", argv[0]);
        return 2;
    }
    // A review tool needs no display; draw off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable must be set before it. The
    // text drawn below and applicationDirPath need the application object too.
    QGuiApplication app(argc, argv);
    const QString dir = argc >= 3 ? QString::fromLocal8Bit(argv[2])
                                  : QCoreApplication::applicationDirPath() + "/pictures";

    std::vector<PictureFile> files;
    for (const PictureFile& file : AllPictureFiles) {
        // Without names on the command line every picture is taken. With names, the sheet keeps
        // the order of AllPictureFiles, and a name that matches nothing is passed over as long as
        // another one matches.
        const bool chosen = argc <= 3 || std::any_of(argv + 3, argv + argc, [&](const char* wanted) {
                                return file.name == std::string_view(wanted);
                            });
        if (chosen) files.push_back(file);
    }

    if (files.empty()) {
        std::fprintf(stderr, "picture-sheet: none of the names is a picture\n");
        return 2;
    }
    // At least 1, as an empty list has returned above; the division for the rows depends on that.
    // Fewer than seven pictures give a narrower sheet.
    const int Columns = std::min<int>(7, static_cast<int>(files.size()));
    constexpr int Cell = WorldPictureSize + 12;
    constexpr int Label = 22;
    // Rounds up: 9 pictures in 7 columns give (9 + 6) / 7 = 2 rows.
    const int rows = (static_cast<int>(files.size()) + Columns - 1) / Columns;
    QImage sheet(Columns * Cell, rows * (Cell + Label), QImage::Format_RGB32);
    sheet.fill(QColor(40, 40, 46));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);

    int failures = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const PictureFile& file = files[i];
        const QString name = QString::fromUtf8(file.name.data(), static_cast<qsizetype>(file.name.size()));
        // The 6 pixels are half of the 12 that Cell adds, which leaves an even margin. Picture 8
        // of a seven-column sheet lands in column 1 of row 1.
        const int x = static_cast<int>(i % Columns) * Cell + 6;
        const int y = static_cast<int>(i / Columns) * (Cell + Label) + 6;
        QString caption = name;
        try {
            const QImage picture = LoadJpeg(QDir(dir).filePath(name).toStdString());
            // A small picture keeps its own pixels and is centred across the cell; only one that
            // is too wide or too high is scaled down.
            painter.drawImage(x + (WorldPictureSize - std::min(picture.width(), WorldPictureSize)) / 2, y,
                              picture.width() > WorldPictureSize || picture.height() > WorldPictureSize
                                  ? picture.scaled(WorldPictureSize, WorldPictureSize, Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation)
                                  : picture);
            // Shows the size of the file's picture, before any scaling.
            caption += QString(" %1x%2").arg(picture.width()).arg(picture.height());
        } catch (const std::exception& e) {
            // A picture that can't be read leaves a red frame with the reason in its cell, and the
            // sheet goes on.
            ++failures;
            painter.setPen(QColor(220, 60, 60));
            painter.drawRect(x, y, WorldPictureSize - 1, WorldPictureSize - 1);
            painter.drawText(QRect(x + 4, y + 4, WorldPictureSize - 8, WorldPictureSize - 8),
                             Qt::TextWordWrap, QString::fromLocal8Bit(e.what()));
        }
        // Set for every caption, because a failed picture leaves the pen red.
        painter.setPen(QColor(230, 230, 230));
        painter.drawText(QRect(x, y + WorldPictureSize + 2, WorldPictureSize, Label), Qt::AlignHCenter, caption);
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "picture-sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    if (failures > 0) std::fprintf(stderr, "picture-sheet: %d pictures could not be read\n", failures);
    // The sheet has been written even when this returns 1 for unreadable pictures.
    return failures > 0 ? 1 : 0;
}
