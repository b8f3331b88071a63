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

#include "common/errors.h"
#include "sector/locations.h"

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

void Load(CSimpleIniA& ini, const std::filesystem::path& path) {
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    ini.LoadFile(path.c_str());  // a missing or unreadable file reads as empty
}
}  // namespace

int SettingsFile::readInt(const std::string& section, const std::string& key, int fallback) const {
    CSimpleIniA ini;
    Load(ini, path_);
    const char* raw = ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (raw == nullptr) return fallback;
    std::string_view text = Trim(raw);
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
    if (ini.Save(out, false) < 0) throw IoError("write", path_.string(), ENOMEM);
    WriteFileAtomically(path_, out);
}

void WriteFileAtomically(const std::filesystem::path& path, const std::string& contents) {
    std::string temp = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw IoError("write", path.string(), errno);
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw IoError("write", path.string(), error);
    };
    // A new file keeps the old one's permissions; mkstemp alone would make it private.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) fail(errno);
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw IoError("write", path.string(), error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw IoError("write", path.string(), error);
    }
}

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

std::filesystem::path DefaultSettingsPath() { return ProgramLocations().settingsFile; }
