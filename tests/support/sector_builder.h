#pragma once
// The one way tests build a sector: records in vectors, written whole with the codecs. Each
// test folder keeps its own small data (fixture.h) and builds it with these.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sector/record_file.h"
#include "sector/records.h"
#include "sector/sector_files.h"

// Writes a record file anew with exactly these records.
template <typename R>
void WriteRecords(const std::string& base, const std::vector<R>& records) {
    RecordFile<R> f(base + R::kExtension, RecordFile<R>::Mode::Create);
    for (const R& r : records) f.append(r);
    f.close();
}

template <typename R>
std::vector<R> ReadRecords(const std::string& base) {
    return ReadAll<R>(base + R::kExtension);
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A whole sector in memory: its header's name and every record file.
struct SectorRecords {
    std::string name = "Test sector";  // Windows-1252, as stored
    std::vector<SystemRecord> systems;
    std::vector<PlanetRecord> planets;
    std::vector<MoonRecord> moons;
    std::vector<AlienRecord> races;
    std::vector<ColonyRecord> colonies;
    std::vector<ContactRecord> contacts;
    std::vector<EmpireRecord> empires;

    // Starts the sector at base (its header) and writes every file.
    void write(const std::string& base) const {
        StartSector(base, name);
        WriteRecords(base, systems);
        WriteRecords(base, planets);
        WriteRecords(base, moons);
        WriteRecords(base, races);
        WriteRecords(base, colonies);
        WriteRecords(base, contacts);
        WriteRecords(base, empires);
    }
};
