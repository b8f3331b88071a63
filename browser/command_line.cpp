/*
 * Turns the program's arguments into a BrowserCommand and does nothing else: it prints nothing,
 * opens nothing and does not end the program. Help, version and errors come back as an action with
 * its text for the caller to carry out. Checks run in a fixed order, and the first one that fails
 * decides the message.
 */
#include "browser/command_line.h"

#include <QCommandLineParser>
#include <algorithm>
#include <array>

#include "common/version.h"
#include "sector/sector_base.h"

namespace {
struct PageName {
    const char* name;
    PageKind kind;
};
// The names are compared exactly, so "Planets" is refused. The help text and the error message for
// --page spell out the same list and must change with it.
constexpr std::array<PageName, 5> kPageNames{{
    {"planets", PageKind::Planets},
    {"moons", PageKind::Moons},
    {"stars", PageKind::Stars},
    {"aliens", PageKind::Aliens},
    {"colony", PageKind::Colony},
}};

BrowserCommand Failed(const QString& why) {
    BrowserCommand c;
    c.action = BrowserCommand::Action::Fail;
    c.text = why;
    return c;
}
}  // namespace

BrowserCommand ParseBrowserCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows a generated star sector page by page."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    const QCommandLineOption page(QStringLiteral("page"),
                                  QStringLiteral("Page to show: planets, moons, stars, aliens or colony."),
                                  QStringLiteral("PAGE"));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Record number on that page, counted from 0."),
                                    QStringLiteral("N"));
    parser.addOptions({help, version, page, record});
    parser.addPositionalArgument(QStringLiteral("SECTOR"),
                                 QStringLiteral("Sector to open: its .sun file or its base name. "
                                                "Without it the browser asks for one."),
                                 QStringLiteral("[SECTOR]"));

    // parse() reports errors through its result, where process() would print and exit. It expects
    // the program name as the first argument and skips it.
    if (!parser.parse(arguments)) return Failed(parser.errorText());
    BrowserCommand c;
    // Answered before the values are checked, so --help together with a bad --page still shows the
    // help.
    if (parser.isSet(help)) {
        c.action = BrowserCommand::Action::Help;
        c.text = parser.helpText();
        return c;
    }
    if (parser.isSet(version)) {
        c.action = BrowserCommand::Action::Version;
        c.text = QStringLiteral("browser " QUILLON_VERSION "\n");
        return c;
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.size() > 1) return Failed(QStringLiteral("Only one sector can be opened."));
    if (!rest.isEmpty()) {
        c.sector = SectorBaseOf(rest.front().toStdString());
    }
    if (parser.isSet(page)) {
        const QString wanted = parser.value(page);
        const auto* found = std::find_if(kPageNames.begin(), kPageNames.end(),
                                         [&](const PageName& p) { return wanted == QLatin1String(p.name); });
        if (found == kPageNames.end()) {
            return Failed(QStringLiteral("--page: expected planets, moons, stars, aliens or colony, got \"%1\".")
                              .arg(wanted));
        }
        c.page = found->kind;
    }
    if (parser.isSet(record)) {
        bool ok = false;
        const int n = parser.value(record).toInt(&ok);
        // Text that is no number, or one too large for an int, clears ok; --record=-1 parses but
        // fails the second test. There is no upper limit here, since no sector is open yet to
        // count.
        if (!ok || n < 0) {
            return Failed(QStringLiteral("--record: expected a record number 0 or more, got \"%1\".")
                              .arg(parser.value(record)));
        }
        c.record = n;
    }
    // Checked last, so a bad value is reported before a missing sector.
    if ((parser.isSet(page) || parser.isSet(record)) && !c.sector) {
        return Failed(QStringLiteral("--page and --record need a SECTOR."));
    }
    return c;
}
