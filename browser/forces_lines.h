#pragma once
// The forces marchant raised, as the browser's lists show them: a race's navy and fleets on
// the Aliens page, a world's garrison and defences on the Colony page. A sector without
// forces (or with damaged ones) shows a line saying so.
#include <cstdint>
#include <string>
#include <vector>

std::vector<std::string> RaceForcesLines(const std::string& base, int64_t race);
std::vector<std::string> GarrisonLines(const std::string& base, int64_t colony);
