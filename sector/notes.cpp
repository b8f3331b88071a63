#include "sector/notes.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include "common/errors.h"
#include "sector/text.h"

namespace {
bool IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += len;
    }
    return true;
}

void Write(const std::string& path, const std::vector<std::string>& lines, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    if (!out) throw IoError("write", path, errno);
    for (const auto& line : lines) out << line << "\r\n";
    out.flush();
    if (!out) throw IoError("write", path, errno);
}
}  // namespace

std::vector<std::string> ReadNotes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    if (!in) return lines;
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(IsValidUtf8(line) ? line : Cp1252ToUtf8(line));
        start = end + 1;
    }
    return lines;
}

void WriteNotes(const std::string& path, const std::vector<std::string>& lines) {
    Write(path, lines, std::ios::trunc);
}

void AppendNotes(const std::string& path, const std::vector<std::string>& lines) {
    Write(path, lines, std::ios::app);
}
