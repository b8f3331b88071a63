// Prints a system log to PDF through the programs' printing path and writes its text log, to
// measure a sheet: lines of the text log, pages of the printed sheet (pdfinfo).
// Usage: log_sheet SECTOR_BASE SYSTEM GAME_SYSTEM OUT.pdf OUT.log
#include <QApplication>
#include <QPrinter>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tharnex/tharnex.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: log_sheet SECTOR_BASE SYSTEM GAME_SYSTEM OUT.pdf OUT.log\n";
        return 2;
    }
    QApplication app(argc, argv);
    const std::string base = argv[1];
    const int32_t system = std::atoi(argv[2]);
    const auto game = static_cast<uint8_t>(std::atoi(argv[3]));
    std::string title, sheet;
    tharnex::set_print_sink([&](const std::string& t, const std::string& s) {
        title = t;
        sheet = s;
    });
    tharnex::main_starlog(base, "", system, game, tharnex::kOutputPrinter);
    tharnex::main_starlog(base, argv[5], system, game, tharnex::kOutputText);
    QPrinter printer;
    printer.setDocName(SheetName(QString::fromStdString(title)));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[4]));
    PrintSheet(printer, QString::fromStdString(sheet));
    std::cout << "sheet " << printer.docName().toStdString() << ", page size "
              << printer.pageLayout().pageSize().name().toStdString() << "\n";
    return 0;
}
