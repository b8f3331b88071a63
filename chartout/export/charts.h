#pragma once
// Star-chart formats: ChView (.CHV), Celestia (.stc stars, .ssc planets and moons), StarPlot
// (text and the column layout its starconvert tool reads).
#include <memory>

#include "chartout/export/output.h"

namespace chartout {

// Top-level records a ChView file holds: its count is a 16-bit word that ChView reads signed.
constexpr int64_t kChvMaxSystems = 32767;

std::unique_ptr<Writer> MakeChvWriter(const ExportOptions& o, const std::string& sectorName,
                                      int64_t maxSystems = kChvMaxSystems);
std::unique_ptr<Writer> MakeStcWriter(const ExportOptions& o, const std::string& sectorName);
std::unique_ptr<Writer> MakeSscWriter(const ExportOptions& o, const std::string& sectorName);
std::unique_ptr<Writer> MakeStarPlotWriter(const ExportOptions& o, const std::string& sectorName);

// Celestia names: the sector name and the system's name, without the characters Celestia
// treats as separators (':' between aliases, '/' in parent paths).
std::string CelestiaSystemName(const std::string& sectorName, const WalkedSystem& s);

}  // namespace chartout
