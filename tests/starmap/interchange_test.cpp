/*
 * Checks how worlds are coded into digits and how a chart is exported as tab-separated blocks. The
 * first two tests feed hand-made world summaries to the digit functions, then to the function that
 * joins them into one code. The last writes a sector, loads it as a chart, exports it and lets
 * Python's csv module parse the result, so a mistake in the writer cannot be hidden by a reader
 * that shares its code. That test needs a shell and python3 on the path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "starmap/interchange.h"
#include "tests/starmap/chart_fixture.h"

namespace {

using namespace chart;
using display::Air;
using display::WorldSummary;

TEST(WorldCode, DigitsOnTheirEdges) {
    struct Case {
        const char* what;
        int got, expected;
    };
    auto sized = [](int km, int type = planet::kRock) {
        WorldSummary w;
        w.type = type;
        w.diameter = km;
        return w;
    };
    auto wet = [](int pct, int type = planet::kOcean) {
        WorldSummary w;
        w.type = type;
        w.water_pct = pct;
        return w;
    };
    // The insidious flag works on top of the air class: the same dense corrosive air gives 0xB
    // without it and 0xC with it.
    auto air = [](Air a, int density, bool insidious = false) {
        WorldSummary w;
        w.air = a;
        w.atmosphere = density;
        w.insidious = insidious;
        return w;
    };
    // Neighbouring values sit on both sides of each step: 2,399 km is still size 1 and 2,400 km is
    // 2; 5 % water is 0 and 6 % is 1. The population digit is the power of ten, so 90 millions
    // give 7 and 100 millions give 8. Codes outside a table, such as government 28 or population
    // 70, give 0.
    const Case cases[] = {
        {"size 2,399 km", SizeDigit(sized(2399)), 1},
        {"size 2,400 km", SizeDigit(sized(2400)), 2},
        {"size of a belt", SizeDigit(sized(0, planet::kNickelIron)), 0},
        {"size of a giant", SizeDigit(sized(140000, planet::kGasGiant)), 15},
        {"water 5 %", HydrographicsDigit(wet(5)), 0},
        {"water 6 %", HydrographicsDigit(wet(6)), 1},
        {"water 95 %", HydrographicsDigit(wet(95)), 9},
        {"water 96 %", HydrographicsDigit(wet(96)), 10},
        {"water of a giant", HydrographicsDigit(wet(80, planet::kGasGiant)), 0},
        {"vacuum", AtmosphereDigit(air(Air::kVacuum, atmosphere::kVacuum)), 0},
        {"trace", AtmosphereDigit(air(Air::kVacuum, atmosphere::kVeryThin)), 1},
        {"thin breathable", AtmosphereDigit(air(Air::kBreathable, atmosphere::kThin)), 5},
        {"standard breathable", AtmosphereDigit(air(Air::kBreathable, atmosphere::kStandard)), 6},
        {"dense breathable", AtmosphereDigit(air(Air::kBreathable, atmosphere::kDense)), 8},
        {"toxic", AtmosphereDigit(air(Air::kToxic, atmosphere::kStandard)), 0xA},
        {"corrosive", AtmosphereDigit(air(Air::kCorrosive, atmosphere::kDense)), 0xB},
        {"insidious", AtmosphereDigit(air(Air::kCorrosive, atmosphere::kDense, true)), 0xC},
        {"population 90 millions", PopulationDigit(38), 7},
        {"population 100 millions", PopulationDigit(39), 8},
        {"population 10 thousands", PopulationDigit(0), 4},
        {"no population code", PopulationDigit(70), 0},
        {"tech 1", TechDigit(1), 0},
        {"tech 10", TechDigit(10), 15},
        {"tech unknown", TechDigit(0), 0},
        {"law 1", LawDigit(1), 0},
        {"law 10", LawDigit(10), 9},
        {"government outside the table", GovernmentDigit(28), 0},
        {"democracy", GovernmentDigit(government::kDemocracy), 4},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(PortDigit(starport::kExcellent), 'A');
    EXPECT_EQ(PortDigit(starport::kNone), 'X');
    EXPECT_EQ(ExtendedHex(17), 'H');
    EXPECT_EQ(ExtendedHex(18), 'J');  // no I
}

TEST(WorldCode, WholeCodeOfAColonyAndOfAnEmptyWorld) {
    WorldSummary w;
    w.type = planet::kTerran;
    w.diameter = 12756;
    w.air = Air::kBreathable;
    w.atmosphere = atmosphere::kStandard;
    w.water_pct = 71;
    // With no colony the port is X and the last four digits are 0. The world itself gives the
    // rest: 12,756 km is size 8, standard breathable air is 6 and 71 % water is 7.
    EXPECT_EQ(WorldCode(w), "X867000-0");
    w.colony = 0, w.starport = starport::kGood, w.population = 45, w.government = government::kDemocracy, w.law = 5;
    w.tech = 7;
    // The physical digits 867 stay as they were; the colony changes the others: good port B,
    // population code 45 to 8, democracy 4, law 5 to 4, and tech 7 to A, that is 10.
    EXPECT_EQ(WorldCode(w), "B867844-A");
}

// The files read back with a real tab-separated reader: the header's columns, one row per
// system, hexes numbered inside each 32 x 40 block.
TEST(Interchange, BlocksReadBackWithATsvReader) {
    TempDir dir;
    const std::string base = dir.file("wide");
    FlatSector f;
    const int elves = f.race("Elves");
    const int kin = f.race("Elvish Kin");  // "El" is taken
    const int a = f.add(0, 44, "Top Left");
    const int b = f.add(33, 0, "Far\tAway");  // a tab in a name must not split the line
    f.add(31, 4, "Edge");
    f.colonise(a, elves, 45, starport::kExcellent, colony_class::kCapital);
    f.colonise(b, kin, 20, starport::kFair);
    f.write(base);
    const ChartData chart = LoadChart(base);
    const auto files = WriteInterchange(chart, dir.path().string(), "wide");
    ASSERT_EQ(files.size(), 3u);  // blocks (1,1), (1,2) and (2,2); (2,1) is empty

    // Each file's header is printed as it is read, and all rows follow at the end. DictReader
    // gathers surplus fields under one extra key, so len(row) is 12 (eleven columns and the added
    // file name) and would be 13 if a stray tab split a line.
    const std::string script =
        "import csv, sys, json\n"
        "rows = []\n"
        "for p in sys.argv[1:]:\n"
        "    with open(p, newline='', encoding='utf-8') as f:\n"
        "        r = csv.DictReader(f, delimiter='\\t')\n"
        "        for row in r:\n"
        "            row['file'] = p.rsplit('/', 1)[1]\n"
        "            rows.append(row)\n"
        "        print(','.join(r.fieldnames))\n"
        "for row in rows:\n"
        "    print(row['file'], row['Hex'], row['Name'], row['UWP'], row['Allegiance'], row['SS'], row['Remarks'], len(row), sep='|')\n";
    // Quoting the PY delimiter keeps the shell from expanding anything in the script, which then
    // reaches Python as a single argument.
    std::string command = "python3 -c \"$(cat <<'PY'\n" + script + "PY\n)\"";
    for (const auto& file : files) command += " '" + file.path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // The pipe is read to its end before it is closed. A zero status means that Python opened and
    // parsed every file without an exception.
    ASSERT_EQ(pclose(pipe), 0) << out;
    std::istringstream lines(out);
    std::string line;
    std::map<std::string, std::string> rows;
    int headers = 0;
    while (std::getline(lines, line)) {
        // Data rows begin with their file name, so only a header can start with "Hex,".
        if (line.rfind("Hex,", 0) == 0) {
            EXPECT_EQ(line, "Hex,Name,UWP,Bases,Remarks,Zone,PBG,Allegiance,Stars,W,SS");
            ++headers;
            continue;
        }
        // Appending rather than assigning makes a second, unexpected row in a block show up as a
        // mismatch below.
        rows[line.substr(0, line.find('|'))] += line + "\n";
    }
    EXPECT_EQ(headers, 3);
    // Y 44 is row 1 of the top blocks; Y 0 is row 45, that is row 5 of the second row of blocks.
    EXPECT_EQ(rows["wide_sector_1_1.tab"], "wide_sector_1_1.tab|0101|Top Left|A500800-7|El|A|Cp|12\n");
    // X 31 is the last column of the first block, and Y 4 is row index 44 - 4 = 40, the first row
    // of the next one. The hex is therefore 3201, in the fourth subsector across, D; a system
    // without an owner has the allegiance Na.
    EXPECT_EQ(rows["wide_sector_1_2.tab"], "wide_sector_1_2.tab|3201|Edge|X500000-0|Na|D||12\n");
    // X 33 is index 1 in the second block of columns, hence column 02. The tab in the name has
    // become a space, and the second race gets Ev because El belongs to the first.
    EXPECT_EQ(rows["wide_sector_2_2.tab"], "wide_sector_2_2.tab|0205|Far Away|C500600-7|Ev|A||12\n");
    EXPECT_TRUE(std::filesystem::exists(dir.file("wide_sector_1_1.xml")));
}

}  // namespace
