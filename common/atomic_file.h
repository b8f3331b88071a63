#pragma once
// Whole-file rewrites (notes, settings, colonies, exports) go through a temporary file in the
// same folder that is renamed over the target, so a failed or interrupted write leaves the
// previous file exactly as it was.
#include <string>
#include <string_view>

// Replaces (or creates) path with content. Throws IoError naming path; the old file stays.
void WriteFileAtomically(const std::string& path, std::string_view content);
