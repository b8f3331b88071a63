#pragma once
// Output files and the pieces every writer shares.
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <optional>
#include <mutex>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "chartout/export/columns.h"
#include "chartout/export/options.h"
#include "chartout/export/sector_walk.h"

namespace chartout {

// A whole-file write: the text goes to an exclusive temporary beside NAME (common/output_file.h).
// commit() flushes it; the export puts all its files in place together at its end
// (ExportOutputs), so a failed or cancelled export leaves no file, and two exports into one
// folder never mix their files.
// A writer thread hands the text to the system while the caller formats the next block
// (the copy into the page cache is a sixth of a big CSV export); at most a few blocks wait.
class OutFile {
public:
    explicit OutFile(std::string path);
    ~OutFile();
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    void write(std::string_view bytes);
    // Hands the whole string over without a copy; it comes back empty, with a spare buffer.
    void put(std::string& block);
    void commit();
    const std::string& path() const { return path_; }

private:
    void drain();
    void stop();
    std::string path_;
    std::optional<OutputFile> out_;
    int fd_ = -1;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;  // written blocks, kept for their capacity
    bool closing_ = false;
    int error_ = 0;
    std::thread thread_;
};

// The files of one export, put in place together by commit(); those of an export that does not
// get there are removed. One export at a time per process.
class ExportOutputs {
public:
    explicit ExportOutputs(Existing existing);
    ~ExportOutputs();
    ExportOutputs(const ExportOutputs&) = delete;
    ExportOutputs& operator=(const ExportOutputs&) = delete;
    void commit();

    // For OutFile: what may stand at an output's name, and where a finished file waits.
    static Existing existing();
    static void hold(OutputFile&& finished);
};

// What an export wrote, for the summary, and what it had to say about it.
struct ExportReport {
    std::vector<std::string> written;   // "file: N rows" lines
    std::vector<std::string> warnings;  // limits met, records left out
};

// The stored forces in the region, as rows over the records read.
struct ForcesRows {
    std::vector<NavyRow> navies;
    std::vector<ShipClassRow> classes;
    std::vector<FleetRow> fleets;
    std::vector<SquadronRow> squadrons;
    std::vector<GarrisonRow> garrisons;
    std::vector<BattleRow> battles;
};

// One output format: receives the systems in .sun order, then the races and colonies.
class Writer {
public:
    virtual ~Writer() = default;
    virtual bool wantsPlanets() const { return false; }
    virtual bool wantsMoons() const { return false; }
    virtual bool wantsRaces() const { return false; }
    virtual bool wantsColonies() const { return false; }
    virtual void system(const WalkedSystem& s) = 0;
    virtual void race(const RaceRow&) {}
    virtual void colony(const ColonyRow&) {}
    // The stored trade's worlds and lanes in the region, after the colonies.
    virtual void trade(const std::vector<TradeWorldRow>&, const std::vector<LaneRow>&) {}
    // The stored forces in the region, after the trade.
    virtual void forces(const ForcesRows&) {}
    virtual void finish(ExportReport& report) = 0;
};

// Where a fictional sector sits in real-sky programs (Celestia, StarPlot): sector X/Y/Z are
// taken as equatorial X/Y/Z, shifted so that no cell can come near Sol.
constexpr double kLyPerPc = 3.26156;
constexpr double kSkyOffsetPc[3] = {12000.0, 0.0, 0.0};
struct SkyPosition {
    double raDeg, decDeg, distanceLy;
};
SkyPosition SkyOf(int x, int y, int z);
// The same for a point already placed, in parsecs from Sol.
SkyPosition SkyAt(double xPc, double yPc, double zPc);

// The name a chart shows for a system: the user's name, or one made from its cell.
std::string CellName(const SystemRecord& s);
// Star member suffix " A", " B", " C" in systems of several stars, "" otherwise.
std::string MemberSuffix(const WalkedSystem& s, int star);
// "G2V": class letter, subclass, luminosity class, no blanks; nullopt for objects that are not stars.
std::string CompactSpectrum(int type, int subclass);
// Absolute visual magnitude from a luminosity (Sun = 1); luminosity taken as visual.
double AbsMag(double luminosity);
// A record string as its UTF-8 text, or the cell name when it is empty.
std::string DisplayName(const WalkedSystem& s);

std::string StemOf(const std::string& base);

}  // namespace chartout
