/*
 * Checks the exporter from its inputs to its files: command line, form, regions, the formats'
 * contents, and the optional chronicle and forces. Most tests write the small kors sector with
 * WriteFixture, build settings with Options, call RunExport and read the output back, CHV through
 * a separate parser and JSON through RapidJSON. The chronicle and the forces live in extra files
 * beside the sector. Their tests therefore export once without those files and once with them, to
 * show that a plain sector is unaffected.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <limits>
#include <sstream>

#include <rapidjson/document.h>

#include "chartout/export/charts.h"
#include "chartout/export/columns.h"
#include "chartout/export/command_line.h"
#include "chartout/export/export.h"
#include "chartout/export/form.h"
#include "chartout/export/tabular.h"
#include "sector/force_records.h"
#include "tests/chartout/chv_reader.h"
#include "tests/chartout/fixture.h"

using namespace chartout;

namespace {

// Input and output share the test's own temporary directory. The file names in out begin with the
// sector's base name, which is why the tests look for kors.
ExportOptions Options(const TempDir& dir, std::vector<Format> formats) {
    ExportOptions o;
    o.sector = dir.file("kors");
    o.outDir = dir.file("out");
    o.formats = std::move(formats);
    return o;
}

TEST(Chv, ReadsBackWithTheIndependentReader) {
    TempDir dir;
    WriteFixture(dir.file("kors"));
    const auto r = RunExport(Options(dir, {Format::Chv}));
    EXPECT_TRUE(r.report.warnings.empty());
    const std::string bytes = ReadText(dir.file("out/kors.CHV"));
    const ChvFile f = ChvParser(bytes).parse();
    EXPECT_EQ(f.version, 0x101u);
    // The notes' test vector: with centre "34" "16" "1.6", radius "10" and the trailing position
    // "0" "0" "0" the count sits at 0x1DC; these number texts are the only fields of varying
    // length before it. We write the centre as the trailing position too.
    const size_t texts = 2 * (f.centre[0].size() + f.centre[1].size() + f.centre[2].size()) + f.viewRadius.size();
    // In the reference the varying texts take 7, 3 and 2 characters, so the fixed part is 0x1DC,
    // or 476, minus 12, which is 464. Our own centre counts twice and the radius once on top of
    // that.
    EXPECT_EQ(f.countOffset, 0x1DCu - (2 + 2 + 3) - 3 - 2 + texts);
    ASSERT_EQ(f.systems.size(), 3u);

    const ChvStar& a = f.systems[0];
    EXPECT_EQ(a.name, Cp(kSystemName) + " A");  // Windows-1252, as the samples
    EXPECT_EQ(a.place, Cp(kSystemName));
    EXPECT_EQ(a.spectrum, "G2V");
    // The primary carries the sum, 1 + 0.3, and the companion 0, so adding up the mass fields
    // gives the system's mass once. The stars' separate masses are in ownMass.
    EXPECT_EQ(a.mass, "1.3");  // whole system on the primary
    EXPECT_EQ(a.ownMass, "1");
    // The cell is (10, 5, 0) and a cell is one parsec of 3.2616 light years, giving 32.62 and
    // 16.31. The distance is the square root of 125 times 3.2616, or 36.47.
    EXPECT_EQ(a.x, "32.62");
    EXPECT_EQ(a.y, "16.31");
    EXPECT_EQ(a.z, "0");
    EXPECT_EQ(a.dist, "36.47");
    ASSERT_EQ(a.companion.size(), 1u);
    EXPECT_EQ(a.companion[0].name, Cp(kSystemName) + " B");
    EXPECT_EQ(a.companion[0].spectrum, "M3V");
    EXPECT_EQ(a.companion[0].mass, "0");
    EXPECT_EQ(a.companion[0].ownMass, "0.3");
    EXPECT_TRUE(a.companion[0].companion.empty());

    // A nameless system is named after its cell; a nebula gets the "other" class.
    EXPECT_EQ(f.systems[1].name, "S+011+005+001");
    EXPECT_EQ(f.systems[1].index, 1);
    EXPECT_EQ(f.systems[2].spectrum, "?");
    EXPECT_EQ(f.systems[2].comment, "Nebula");
    for (const auto& s : f.systems) {
        const double x = std::stod(s.x), y = std::stod(s.y), z = std::stod(s.z);
        // Coordinates and distance are rounded separately to a few decimals, so they agree only
        // within a tolerance.
        EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), std::stod(s.dist), 0.01);
    }
    EXPECT_NE(f.info.find(Cp(kSectorName)), std::string::npos);
}

// ChView's own files write a white dwarf "dA"; Celestia and StarPlot take "DA".
TEST(Chv, AWhiteDwarfHasChViewsOwnClass) {
    TempDir dir;
    WriteFixture(dir.file("kors"));
    // Edits one record of the finished fixture in place, so everything else in the sector stays as
    // it was.
    RecordFile<SystemRecord> sun(dir.file("kors.sun"), RecordFile<SystemRecord>::Mode::ReadWrite);
    SystemRecord single = *sun.read(1);
    single.star_type[0] = star::kFVII;
    sun.write(1, single);
    // The file has to be closed before the export reads it, or the changed star might not have
    // reached the disk.
    sun.close();
    RunExport(Options(dir, {Format::Chv, Format::Stc}));
    EXPECT_EQ(ChvParser(ReadText(dir.file("out/kors.CHV"))).parse().systems[1].spectrum, "dA");
    EXPECT_NE(ReadText(dir.file("out/kors.stc")).find("SpectralType \"DA\""), std::string::npos);
}

TEST(Chv, TooManySystemsWritesThePartThatFitsAndSaysSo) {
    TempDir dir;
    const std::string base = dir.file("kors");
    StartSector(base, "Big");
    {
        RecordFile<SystemRecord> sun(base + ".sun", RecordFile<SystemRecord>::Mode::Create);
        SystemRecord s;
        s.star_count = 1;
        s.star_type[0] = 5;
        s.star_mass[0] = 1;
        // One system more than the format holds, so exactly one is left out and the warning has to
        // say 1 more.
        for (int i = 0; i < kChvMaxSystems + 1; ++i) {
            s.x = static_cast<int16_t>(i % 200), s.y = static_cast<int16_t>(i / 200);
            sun.append(s);
        }
    }
    const auto r = RunExport(Options(dir, {Format::Chv}));
    ASSERT_EQ(r.report.warnings.size(), 1u);
    EXPECT_NE(r.report.warnings[0].find("32767"), std::string::npos);
    EXPECT_NE(r.report.warnings[0].find("1 more"), std::string::npos);
    const ChvFile f = ChvParser(ReadText(dir.file("out/kors.CHV"))).parse();
    EXPECT_EQ(f.systems.size(), static_cast<size_t>(kChvMaxSystems));
    // The last system kept has index 32766. At 200 per row that is x = 166, y = 163, since 163 *
    // 200 + 166 = 32766, so the cut falls at the end of the list.
    EXPECT_EQ(f.systems.back().name, "S+166+163+000");
}

TEST(Region, BoxAndSphereKeepTheirSystemsAndWhatHangsOnThem) {
    // The fixture has the double star at (10, 5, 0) with the one race and colony, the single star
    // at (11, 5, 1) and the nebula at (-3, -4, 0). Races and colonies count only when their system
    // is inside. A sphere of radius 0 still holds its centre cell.
    struct Case {
        const char* region;
        int64_t systems, races, colonies;
    } cases[] = {
        {"box:10,5,0,10,5,0", 1, 1, 1},   // the double star alone, edge cells inclusive
        {"box:11,5,1,20,20,20", 1, 0, 0}, // the single star alone
        {"sphere:10,5,0,1.5", 2, 1, 1},   // sqrt(2) away reaches the single star
        {"sphere:10,5,0,1.4", 1, 1, 1},
        {"sphere:-3,-4,0,0", 1, 0, 0},
        {"box:100,100,100,101,101,101", 0, 0, 0},
    };
    TempDir dir;
    WriteFixture(dir.file("kors"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        std::string error;
        auto o = Options(dir, {Format::Csv});
        // Dereferenced without a check, so each region text in the table must be one that parses.
        o.region = *ParseRegion(c.region, error);
        // All cases export into the same directory, and a later run replaces the files of the one
        // before.
        const auto r = RunExport(o);
        EXPECT_EQ(r.systems, c.systems);
        EXPECT_EQ(r.races, c.races);
        EXPECT_EQ(r.colonies, c.colonies);
    }
}

// The rows run in order and the last ones build on each other. The csv,json row fills the output
// directory, the same sector is then refused with status 1 because its files exist, and the row
// after that passes with --force. Status 2 stands for bad arguments or a missing sector, and 1 for
// the refused overwrite.
TEST(CommandLine, BadArgumentsExitWithStatusTwoAndSayWhy) {
    TempDir dir;
    const std::string kors = dir.file("kors");
    WriteFixture(kors);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--format", "pdf", kors, "o"}, 2, "unknown format \"pdf\""},
        {{"--format", "csv", kors}, 2, "SECTOR and OUTDIR"},
        {{"--format"}, 2, "--format"},
        {{"--format", "csv", "--include", "planets,comets", kors, "o"}, 2, "comets"},
        {{"--format", "csv", "--region", "box:1,2,3", kors, "o"}, 2, "bad region"},
        {{"--format", "csv", "--region", "sphere:1,2,3,-1", kors, "o"}, 2, "negative"},
        {{"--region", "box:0,0,0,1,1,1", kors, "o"}, 2, "--format is required"},
        {{"--frobnicate"}, 2, "--frobnicate"},
        {{"--format", "map-svg", "--map", "grid=round", kors, "o"}, 2, "bad map setting \"grid=round\""},
        {{"--format", "poster", "--map", "paper=B7", kors, "o"}, 2, "unknown paper \"B7\""},
        {{"--format", "booklet", "--map", "colour=red", kors, "o"}, 2, "unknown map setting \"colour\""},
        {{"--map", "grid=square", kors, "o"}, 2, "--format is required"},
        {{"--format", "csv", dir.file("missing"), dir.file("out")}, 2, "missing.sun"},
        {{"--format", "csv,json", kors, dir.file("out")}, 0, ""},
        {{"--format=csv", "--", kors, dir.file("out")}, 1, "--force"},
        {{"--format=csv", "--force", "--", kors, dir.file("out")}, 0, ""},
        {{"--help"}, 0, ""},
    };
    for (const auto& c : cases) {
        // The trace reads the first argument unchecked, so a row needs at least one. The empty
        // command line, which opens the window, is tested on its own after the loop.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        std::ostringstream out, err;
        EXPECT_EQ(RunCommandLine(ParseCommandLine(c.args), out, err), c.status);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
    EXPECT_EQ(ParseCommandLine({}).mode, CommandLine::Mode::Window);
    // A sector may be named by its .sun file; the extension is dropped to get the base path.
    EXPECT_EQ(ParseCommandLine({kors + ".sun"}).sector, kors);
}

TEST(Sky, PlacesCellsAsEquatorialCoordinates) {
    // Check values of the placement with the offset taken back out.
    const int ox = static_cast<int>(kSkyOffsetPc[0]);
    // For (10, 20, -5) the right ascension is the angle of 20 over 10, 63.4349 degrees. The length
    // is the square root of 525, or 22.913 parsecs, hence 74.7318 light years and a declination of
    // -12.6044. Right ascension runs from 0 to 360, so (-3, -4, 0) gives 233.1301, not a negative
    // angle.
    struct Case {
        int x, y, z;
        double ra, dec, ly;
    } cases[] = {{1, 0, 0, 0, 0, 3.2616}, {0, 1, 0, 90, 0, 3.2616}, {-3, -4, 0, 233.1301, 0, 16.3078},
                 {10, 20, -5, 63.4349, -12.6044, 74.7318}};
    for (const auto& c : cases) {
        const SkyPosition p = SkyOf(c.x - ox, c.y, c.z);
        EXPECT_NEAR(p.raDeg, c.ra, 1e-3);
        EXPECT_NEAR(p.decDeg, c.dec, 1e-3);
        EXPECT_NEAR(p.distanceLy, c.ly, 1e-3);
    }
    EXPECT_GT(SkyOf(-10188, 0, 0).distanceLy, 1000 * kLyPerPc);  // no cell comes near Sol
}

TEST(Export, CancelledOrFailedExportLeavesNoFile) {
    TempDir dir;
    WriteFixture(dir.file("kors"));
    // The last argument is the progress callback, and returning false from it asks the export to
    // stop.
    const auto r = RunExport(Options(dir, {Format::Csv, Format::Chv, Format::Json}), [](double) { return false; });
    EXPECT_TRUE(r.cancelled);
    // is_empty throws when the path does not exist, so this also requires that the output
    // directory itself was created.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("out")));
}

TEST(Form, SaysWhatIsMissingBeforeAnExport) {
    ExportForm f;
    std::string msg;
    // The form is checked in a fixed order and only the first problem is reported: with nothing
    // filled in, the sector is asked for before the format.
    EXPECT_FALSE(BuildOptions(f, msg));
    EXPECT_EQ(msg, "Choose a sector to export.");
    f.sector = "data/kors.sun";
    f.outDir = "out";
    EXPECT_FALSE(BuildOptions(f, msg));
    EXPECT_EQ(msg, "Choose at least one format.");
    f.formats[static_cast<size_t>(Format::Csv)] = true;
    f.regionKind = 1;
    // The corners are given with x from 5 down to -5. BuildOptions has to put them in order, so
    // that lo[0] becomes -5 and hi[0] becomes 5.
    f.box = {5, 0, 0, -5, 2, 3};
    auto o = BuildOptions(f, msg);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->sector, "data/kors");
    EXPECT_EQ(o->formats, std::vector<Format>{Format::Csv});
    EXPECT_EQ(o->region.lo[0], -5);
    EXPECT_EQ(o->region.hi[0], 5);
    // Map settings are checked here but passed on as the same text; the out-of-range jump=9 stops
    // the form with the command line's wording behind a prefix.
    f.map = "jump=2,tile=A3";
    ASSERT_TRUE(BuildOptions(f, msg));
    EXPECT_EQ(BuildOptions(f, msg)->map, "jump=2,tile=A3");
    f.map = "jump=9";
    EXPECT_FALSE(BuildOptions(f, msg));
    EXPECT_EQ(msg, "Map settings: bad map setting \"jump=9\".");
}

}  // namespace

// The CSV writer takes a short cut for decimals of a few places; its digits must be those of the
// general shortest conversion on both sides of every edge it draws.
TEST(Csv, DecimalsAreTheShortestDigitsThatReadBack) {
    // The values sit on both sides of the places where the notation changes: 1e-4 is plain and
    // 9.99e-5 is not, 2e14 is plain and 1e15 is not. The float 1.1f widened to double keeps its
    // rounding error and so needs many more digits than 1.1.
    const double cases[] = {
        0.0, 1.0, 4.5, 0.017, 900.0, -12.3, 2.675, 0.1 + 0.2, 1.0 / 3.0, static_cast<double>(1.1f),
        Shortest(1.1f), Shortest(0.0123457f), 123456.789012, 0.000123, 1e-4, 9.99e-5, 0.0000005,
        999999999.5, 1e9, 1.5e9, 2e14, 1e15, 1e16, -1e-4, std::numeric_limits<double>::denorm_min(),
    };
    for (double d : cases) {
        SCOPED_TRACE(d);
        std::string got;
        AppendCsvDecimal(got, d);
        const double a = std::abs(d);
        // Zero and sizes from 1e-4 up to but not including 1e15 are written without an exponent;
        // beyond that the shorter of the two notations is used, as to_chars picks it.
        const bool plain = a == 0 || (a >= 1e-4 && a < 1e15);
        char want[400];
        char* end = plain ? std::to_chars(want, want + sizeof want, d, std::chars_format::fixed).ptr
                          : std::to_chars(want, want + sizeof want, d).ptr;
        // to_chars adds no terminating zero, so the text is bounded by the returned end pointer.
        EXPECT_EQ(got, std::string(want, end));
    }
}

// The chronicle goes out with the civilisations: a CSV of the events, the calendar and the
// events in the JSON document, and a chronicle to read in HTML and Markdown, its names
// escaped; a sector without one exports as before and the chronicle format says why it
// wrote nothing.
TEST(Chronicle, EventsGoToCsvJsonHtmlAndMarkdown) {
    TempDir dir;
    WriteFixture(dir.file("kors"));
    // The sector has no .chr file yet. The chronicle format must then give one warning and no
    // failure, and the CSV export must not create an empty events table.
    const auto plain = RunExport(Options(dir, {Format::Csv, Format::Chronicle}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/kors_events.csv")));
    ASSERT_EQ(plain.report.warnings.size(), 1u);
    EXPECT_NE(plain.report.warnings[0].find("has no chronicle"), std::string::npos);

    Chronicle c;
    // Turns are 100 years apart and the present is turn 1 in year 3100, so turn 2 falls in 3200
    // and counts as the future.
    c.calendar = {.present_year = 3100, .present_turn = 1, .turns = 2, .turn_years = 100};
    c.races = {{8, 10}};
    c.colonies.resize(1);
    // One event lies in the present and one after it, which is what brings out both the plain year
    // heading and the section called The future.
    c.events = {{.kind = EventKind::kColonyFounded, .cause = EventCause::kFuel, .world_kind = 1, .turn = 1, .year = 3100,
                 .race = 0, .colony = 0, .world = 0, .system = 0},
                {.kind = EventKind::kColonyBreaksAway, .cause = EventCause::kFarFromHome, .code = 4, .world_kind = 1,
                 .turn = 2, .year = 3200, .race = 0, .colony = 0, .world = 0, .system = 0}};
    {
        std::ofstream f(dir.file("kors.chr"), std::ios::binary);
        f << EncodeChronicle(c);
    }
    ExportOptions o = Options(dir, {Format::Csv, Format::Json, Format::Chronicle});
    // A fresh directory, so that files from the first run cannot satisfy the checks below.
    o.outDir = dir.file("out2");
    const auto r = RunExport(o);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(r.report.warnings.empty()) << r.report.warnings.front();
    const std::string csv = ReadText(dir.file("out2/kors_events.csv"));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "year,turn,future,kind,race_id,other_race_id,colony_id,world_kind,world_id,system_id,code,cause,text");
    // The columns read year 3200, turn 2, future 1, then the kind. The other race was not set and
    // leaves an empty field, world_kind 1 is written as planet, and 4 is the event's code.
    EXPECT_NE(csv.find("\r\n3200,2,1,colony-breaks-away,0,,0,planet,0,0,4,"), std::string::npos) << csv;
    const std::string json = ReadText(dir.file("out2/kors.json"));
    EXPECT_NE(json.find(R"("calendar":{"present_year":3100,"present_turn":1,"turns":2,"turn_years":100})"),
              std::string::npos);
    EXPECT_NE(json.find(R"("kind":"colony-founded")"), std::string::npos);
    const std::string html = ReadText(dir.file("out2/kors_chronicle.html"));
    EXPECT_NE(html.find("<h2>The future</h2>"), std::string::npos);
    // The fixture's names contain <&>, so the raw text must be absent and its escaped form
    // present. Checking only one of them would miss a name that was dropped or written twice.
    EXPECT_EQ(html.find("<&>"), std::string::npos) << "names are text, never markup";
    EXPECT_NE(html.find("&lt;&amp;&gt;"), std::string::npos);
    const std::string md = ReadText(dir.file("out2/kors_chronicle.md"));
    EXPECT_NE(md.find("### 3100\n\n- *Colony founded:* The "), std::string::npos) << md;
    EXPECT_NE(md.find("## The future"), std::string::npos);
}

namespace {

// The fixture's one race with a navy, a class, a fleet of one squadron, its colony's garrison
// and a siege, written as marchant writes them.
void WriteForcesFiles(const std::string& base) {
    // The sums agree across the records: the garrison's 40000, 2000, 1000, 500 and 8500 make the
    // navy's 52000 troops, and the 3 ships appear in navy, fleet and squadron.
    NavyRecord navy{.economy = 1200, .budget = 60, .standing = 900, .losses = 40, .first_fleet = 0, .fleets = 1,
                    .classes = 1, .first_class = 0, .ships = 3, .troops = 52000, .posture = posture::kTension,
                    .quality = 6, .morale = 7, .max_jump = 2, .max_hull = 5000, .defence = 310};
    // The name holds a comma, quotes and a letter outside ASCII, so it tests CSV quoting, JSON
    // escaping and the conversion from Windows-1252 together. The cost is in tenths, so 4125 comes
    // out as 412.5.
    ShipClassRecord cls{.race = 0, .role = ship_role::kDestroyer, .flags = force_flag::kHighG, .hull = 1000,
                        .cost = 4125, .crew = 60, .tech = 12, .jump = 2, .thrust = 4, .armour = 6, .weapons = 5,
                        .troops = 10, .strength = 37, .name = Cp("Ølk, \"Spear\"")};
    FleetRecord fleet{.race = 0, .flags = force_flag::kLocked, .quality = 6, .base_colony = 0, .system = 0,
                      .first_squadron = 0, .squadrons = 1, .ships = 3, .strength = 133, .name = Cp("Home <&> Fleet"),
                      .morale = 7};
    SquadronRecord sq{.fleet = 0, .ship_class = 0, .ships = 3, .lost = 1};
    GarrisonRecord gar{.owner = 0, .quality = 5, .morale = 7, .defence = 310, .infantry = 40000, .armour = 2000,
                       .artillery = 1000, .marines = 500, .militia = 8500, .psionic = 0, .defence_boats = 4,
                       .flags = garrison_flag::kFleetBase | garrison_flag::kCaptured};
    BattleRecord btl{.year = -120, .system = 0, .colony = 0, .attacker = 0, .defender = 0, .kind = battle_kind::kSiege,
                     .outcome = battle_outcome::kAttackerWon, .war = 0, .attacker_ships = 12, .defender_ships = 9,
                     .attacker_lost = 2, .defender_lost = 9, .attacker_strength = 12000, .defender_strength = 9000,
                     .captured = 1};
    // Each count has to match the number of records in the file of that kind. The damaged case in
    // the test below is made by breaking just this agreement for the garrisons.
    ForcesHeader h{.seed = 7, .navies = 1, .classes = 1, .fleets = 1, .squadrons = 1, .garrisons = 1, .battles = 1};
    // Encodes one record into a buffer of its fixed size and writes it to the file named by its
    // type. Opening the file empties it, so put may be called only once per type. decay_t is
    // needed because decltype of rec is a const reference, through which static members cannot be
    // named.
    auto put = [&](const auto& rec) {
        std::string bytes(std::decay_t<decltype(rec)>::kSize, '\0');
        Encode(rec, reinterpret_cast<uint8_t*>(bytes.data()));
        std::ofstream(base + std::decay_t<decltype(rec)>::kExtension, std::ios::binary) << bytes;
    };
    put(h), put(navy), put(cls), put(fleet), put(sq), put(gar), put(btl);
}

// One CSV record (RFC 4180) as its fields.
std::vector<std::string> CsvFields(const std::string& line) {
    // Starts with one empty field, so an empty line gives one field and a trailing comma gives an
    // empty last one.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A doubled quote inside quotes stands for one quote, and the extra step skips its
        // partner. This has to be tested before the toggle below: in "a ""b""" the first quote
        // opens, each pair yields one quote and the final one closes, giving a "b".
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') out.back() += c, ++i;
        else if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// Splits the text at CRLF and steps over both characters. The last record must end with CRLF too,
// and no field may contain one, because the search takes no notice of quotes.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (size_t at = 0, end; at < text.size(); at = end + 2) {
        end = text.find("\r\n", at);
        rows.push_back(CsvFields(text.substr(at, end - at)));
    }
    return rows;
}

// A JSON value as the CSV writes it.
std::string AsCsv(const rapidjson::Value& v) {
    if (v.IsNull()) return "";
    if (v.IsBool()) return v.GetBool() ? "1" : "0";
    if (v.IsString()) return v.GetString();
    if (v.IsInt64()) return std::to_string(v.GetInt64());
    std::string s;
    AppendCsvDecimal(s, v.GetDouble());
    return s;
}

TEST(Forces, GoToCsvAndJsonAlikeAndASectorWithoutThemExportsAsBefore) {
    TempDir dir;
    WriteFixture(dir.file("kors"));
    const auto plain = RunExport(Options(dir, {Format::Csv, Format::Json, Format::JsonLines}));
    // The fixture may warn about other things, but a sector without forces must not be reported as
    // lacking them.
    for (const auto& w : plain.report.warnings) EXPECT_EQ(w.find("forces"), std::string::npos) << w;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/kors_fleets.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/kors_fleets.jsonl")));
    {
        rapidjson::Document doc;
        // Parse copies the strings it needs into the document, so the temporary text may go away
        // after this statement.
        doc.Parse(ReadText(dir.file("out/kors.json")).c_str());
        ASSERT_FALSE(doc.HasParseError());
        EXPECT_FALSE(doc.HasMember("navies"));
        EXPECT_FALSE(doc.HasMember("fleets"));
    }

    WriteForcesFiles(dir.file("kors"));
    ExportOptions o = Options(dir, {Format::Csv, Format::Json, Format::JsonLines});
    // Kept apart from the first output, so that the forces files found below can only come from
    // this run.
    o.outDir = dir.file("out2");
    RunExport(o);
    rapidjson::Document doc;
    doc.Parse(ReadText(dir.file("out2/kors.json")).c_str());
    ASSERT_FALSE(doc.HasParseError()) << doc.GetErrorOffset();
    for (const char* kind : {"navies", "ship_classes", "fleets", "squadrons", "garrisons", "battles"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(doc.HasMember(kind) && doc[kind].IsArray());
        const auto& array = doc[kind].GetArray();
        const auto csv = CsvRecords(ReadText(dir.file(std::string("out2/kors_") + kind + ".csv")));
        // One row more than the array has records, for the header.
        ASSERT_EQ(csv.size(), array.Size() + 1);
        ASSERT_EQ(array.Size(), 1u);
        const auto& record = array[0];
        // Equal counts, together with the lookup of each column name below, mean that CSV and JSON
        // have the same fields, with none extra on either side.
        ASSERT_EQ(csv[0].size(), record.MemberCount());
        for (size_t c = 0; c < csv[0].size(); ++c) {
            // Checked first, because RapidJSON's operator[] asserts when a member is missing.
            ASSERT_TRUE(record.HasMember(csv[0][c].c_str())) << csv[0][c];
            EXPECT_EQ(csv[1][c], AsCsv(record[csv[0][c].c_str()])) << csv[0][c];
        }
        rapidjson::Document line;
        line.Parse(ReadText(dir.file(std::string("out2/kors_") + kind + ".jsonl")).c_str());
        // RapidJSON compares objects member by member whatever their order, so this holds for
        // content, not for the layout of the line.
        EXPECT_TRUE(!line.HasParseError() && line == record) << "JSON Lines hold the same record";
    }
    const auto& cls = doc["ship_classes"][0];
    // The name was stored in Windows-1252 and has to come out as UTF-8, with its quotes intact
    // after parsing.
    EXPECT_STREQ(cls["name"].GetString(), "Ølk, \"Spear\"");
    EXPECT_EQ(cls["cost_mcr"].GetDouble(), 412.5);
    EXPECT_TRUE(cls["high_g_crew"].GetBool());
    EXPECT_STREQ(doc["fleets"][0]["name"].GetString(), "Home <&> Fleet");
    EXPECT_TRUE(doc["garrisons"][0]["fleet_base"].GetBool());
    EXPECT_STREQ(doc["battles"][0]["kind"].GetString(), "siege");
    // Years in a battle record are relative to the present, and the negative sign of a past battle
    // is kept.
    EXPECT_EQ(doc["battles"][0]["year_before_present"].GetInt(), -120);

    // Damaged forces are said so and left out; the rest is written.
    std::ofstream(dir.file("kors.gar"), std::ios::binary | std::ios::app) << std::string(GarrisonRecord::kSize, '\0');
    o.outDir = dir.file("out3");
    const auto damaged = RunExport(o);
    // One bad file takes out all the forces, fleets included, while the systems table is still
    // written.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out3/kors_fleets.csv")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("out3/kors_systems.csv")));
    bool said = false;
    // A result of 0 from find means that the warning begins with this text. Other warnings may
    // stand beside it, so the whole list is searched.
    for (const auto& w : damaged.report.warnings) said = said || w.find("forces left out: ") == 0;
    EXPECT_TRUE(said);
}

}  // namespace
