#include "sector/notes.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "sector/text.h"

namespace {

// The notes file's bytes; none when it is missing. Only a regular file is opened (a pipe in its
// place would block for ever); what exists but cannot be read is an error, so an append never
// drops the old notes.
std::string ReadBytes(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    if (status.type() == std::filesystem::file_type::directory) throw IoError("read", path, EISDIR);
    if (status.type() != std::filesystem::file_type::regular) throw IoError("read", path, "not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError("read", path, errno);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IoError("read", path, errno);
    return bytes;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace

std::vector<std::string> ReadNotes(const std::string& path) {
    std::string all;
    try {
        all = ReadBytes(path);
    } catch (const IoError& e) {
        if (e.missing()) return {};
        throw;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string_view line(all.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(IsValidUtf8(line) ? std::string(line) : Cp1252ToUtf8(line));
        start = end + 1;
    }
    return lines;
}

// Both write a new file and rename it over the notes, so a failure keeps the old notes whole.
void WriteNotes(const std::string& path, const std::vector<std::string>& lines) {
    WriteFileAtomically(path, Joined(lines));
}

void AppendNotes(const std::string& path, const std::vector<std::string>& lines) {
    WriteFileAtomically(path, ReadBytes(path) + Joined(lines));
}
