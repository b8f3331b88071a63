/*
 * Reads and writes whole numbers in an INI file. Nothing is cached: each read or write loads the
 * file again through Load(), so changes made by another program are seen at the next call. A write
 * edits the loaded copy and hands the complete text to WriteFileAtomically(). Two further
 * functions give the program's folder and the default path.
 */
#include "sector/settings.h"

// Settings are ASCII numbers; no character conversion is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <string_view>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/regular_file.h"
#include "sector/locations.h"

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A missing file reads as empty (every key has its default). Anything else at the name that
// cannot be read is an IoError: a pipe or a device is refused without waiting on it, never read.
void Load(CSimpleIniA& ini, const std::filesystem::path& path) {
    ini.SetUnicode(false);
    // If a key appears twice in a section, the last value counts. SetSpaces(false) below matters
    // on saving: it gives key=value with no spaces round the sign.
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    int fd = -1;
    try {
        fd = OpenRegularFile(path.string(), O_RDONLY);
    } catch (const IoError& e) {
        if (e.missing()) return;
        throw;
    }
    std::string text;
    char buf[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close() may change errno.
            const int e = errno;
            ::close(fd);
            throw IoError("read", path.string(), e);
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    ini.LoadData(text);
}
}  // namespace

int SettingsFile::readInt(const std::string& section, const std::string& key, int fallback) const {
    CSimpleIniA ini;
    Load(ini, path_);
    const char* raw = ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (raw == nullptr) return fallback;
    std::string_view text = Trim(raw);
    // from_chars does not accept a leading plus sign, so it is removed: "+7" gives 7. "12px" stops
    // before the end and 99999999999 does not fit an int, so both give the fallback.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return fallback;
    return value;
}

void SettingsFile::writeInt(const std::string& section, const std::string& key, int value) {
    write({SettingsValue{section, key, value}});
}

void SettingsFile::write(const std::vector<SettingsValue>& values) {
    CSimpleIniA ini;
    Load(ini, path_);
    for (const SettingsValue& v : values) ini.SetValue(v.section.c_str(), v.key.c_str(), std::to_string(v.value).c_str());
    std::string out;
    // Passing false leaves out the UTF-8 byte order mark. A failure here throws before the file on
    // disk is touched.
    if (ini.Save(out, false) < 0) throw IoError("write", path_.string(), ENOMEM);
    WriteFileAtomically(path_.string(), out);
}

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    // On Linux this link names the running executable whatever the current folder is; the current
    // folder is used only when the link cannot be read.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

std::filesystem::path DefaultSettingsPath() { return ProgramLocations().settingsFile; }
