#pragma once
// The Aliens page, the Colony page and the empire window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "browser/page_view.h"
#include "sector/records.h"

PageView FillAlienPage(const AlienRecord& race, int32_t index);

PageView FillColonyPage(const ColonyRecord& colony, int32_t index, const std::string& base);
// Why a sector without colonies shows an empty Colony page and no empires, and the remedy.
std::string NoColoniesReason();

// The empire window for race `race`; nullopt when .emp holds no record for it ("No empire
// infos": an empty file, or a race past its end).
std::optional<PageView> FillEmpireWindow(int32_t race, const std::string& base);
// The same window from the race's empire record and the sector's contacts.
PageView EmpireWindowOf(int32_t race, const EmpireRecord& empire, const std::vector<ContactRecord>& contacts,
                        const std::string& base);
