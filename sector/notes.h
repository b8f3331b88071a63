#pragma once
// The sector's notes (.cmt): free lines, each ended by CR LF on disk. Reading accepts CR LF
// and bare LF. Lines are UTF-8 in memory; a line that is not valid UTF-8 is taken as
// Windows-1252 from older files.
#include <string>
#include <vector>

// A missing file has no lines; one that cannot be read is an IoError naming it.
std::vector<std::string> ReadNotes(const std::string& path);
void WriteNotes(const std::string& path, const std::vector<std::string>& lines);  // IoError
void AppendNotes(const std::string& path, const std::vector<std::string>& lines); // IoError
