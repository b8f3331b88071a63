#pragma once
// Find by name: systems, planets, moons and races of a sector whose name holds the text,
// whatever the case and the accents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "browser/session.h"

struct FoundRecord {
    PageKind page;
    int32_t index;
    std::string name;  // UTF-8
};

// Streams the four files once; stops after `limit` hits. Names that are the text come first,
// then names that start with it, then the rest, each in file order. Empty text finds nothing.
std::vector<FoundRecord> FindByName(const std::string& base, std::string_view utf8, size_t limit);

// "Planet 12  Terra Nova": one result line.
std::string FoundText(const FoundRecord& found);
