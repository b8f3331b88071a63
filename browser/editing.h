#pragma once
// Renaming records and the sector's notes.
#include <cstdint>
#include <string>
#include <vector>

#include "browser/session.h"

enum class RenameResult {
    Written,
    NotRenamable,  // the Colony page, or a record number the file does not hold
    Unencodable,   // a character with no Windows-1252 form: nothing written
};

// Writes the first 20 characters of `utf8Name` into the name of record `index` of the page's
// file, leaving every other byte of the record as it was. A file that cannot be opened or
// written throws IoError; the record then holds its old bytes.
RenameResult RenameRecord(const std::string& base, PageKind page, int32_t index, const std::string& utf8Name);

// The notes of a sector: a missing .cmt reads as no lines (it is created when saved).
std::vector<std::string> LoadNotes(const std::string& base);
void SaveNotes(const std::string& base, const std::vector<std::string>& lines);  // IoError
