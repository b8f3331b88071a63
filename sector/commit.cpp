#include "sector/commit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>

#include "common/errors.h"
#include "common/regular_file.h"

namespace {

// Every system call of a commit goes through here, so a test can fail or stop any of them.
int Injected(const char* call, const std::string& path) { return InjectedFault(call, path); }

constexpr std::string_view kTempMark = ".saving-";
constexpr size_t kTempTail = 6;

std::string FolderOf(const std::string& path) {
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}
std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }
std::string InFolder(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

std::string JournalPath(const std::string& base) { return base + ".commit"; }
std::string RollbackPath(const std::string& base) { return base + ".rollback"; }

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The system calls, each with its fault point. Errors throw IoError naming `shown`.
void WriteAll(int fd, const std::string& shown, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        if (const int e = Injected("write", shown)) throw IoError("write", shown, e);
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw IoError("write", shown, n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
}

void PWriteAll(int fd, const std::string& shown, const uint8_t* data, size_t size, int64_t offset) {
    size_t done = 0;
    while (done < size) {
        if (const int e = Injected("write", shown)) throw IoError("write", shown, e);
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw IoError("write", shown, n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
}

void Sync(int fd, const std::string& shown) {
    if (const int e = Injected("fsync", shown)) throw IoError("write", shown, e);
    if (::fsync(fd) != 0) throw IoError("write", shown, errno);
}

void SyncFolder(const std::string& folder) {
    if (const int e = Injected("fsync", folder)) throw IoError("write", folder, e);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw IoError("open", folder, errno);
    const int r = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the renames are still in order.
    if (r != 0 && e != EINVAL && e != EROFS) throw IoError("write", folder, e);
}

void Rename(const std::string& from, const std::string& to, const std::string& shown) {
    if (const int e = Injected("rename", shown)) throw IoError("replace", shown, e);
    if (::rename(from.c_str(), to.c_str()) != 0) throw IoError("replace", shown, errno);
}

// Unlinks path; a file already gone is fine.
void Unlink(const std::string& path, const std::string& shown) {
    if (const int e = Injected("unlink", shown)) throw IoError("remove", shown, e);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw IoError("remove", shown, errno);
}

void CloseFd(int fd, const std::string& shown) {
    if (const int e = Injected("close", shown)) {
        ::close(fd);
        throw IoError("write", shown, e);
    }
    if (::close(fd) != 0) throw IoError("write", shown, errno);
}

std::string RandomTail() {
    static thread_local std::mt19937_64 rng(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(kTempTail, 'x');
    for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
    return s;
}

// A second name for path's file (or link), so the old file outlives a rename over path.
std::string LinkBeside(const std::string& path) {
    for (;;) {
        const std::string name = path + std::string(kTempMark) + RandomTail();
        if (const int e = Injected("link", path)) throw IoError("replace", path, e);
        if (::link(path.c_str(), name.c_str()) == 0) return name;
        if (errno != EEXIST) throw IoError("replace", path, errno);
    }
}

bool IsExtension(std::string_view extension) {
    if (extension.empty()) return false;
    for (const char c : extension) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    }
    return true;
}

// A sector being born is built as BASE.saving-XXXXXX + one extension.
bool IsBuildFile(const std::string& name, const std::string& baseName) {
    const size_t tail = baseName.size() + kTempMark.size() + kTempTail;
    if (name.size() < tail + 2 || name.compare(0, baseName.size(), baseName) != 0) return false;
    if (name.compare(baseName.size(), kTempMark.size(), kTempMark) != 0 || name[tail] != '.') return false;
    return IsExtension(std::string_view(name).substr(tail + 1));
}

// Temporaries and backups are named PATH.saving-XXXXXX; the names of one sector's files are
// BASE + one extension (".sun", "_RP.csv" has no dot and is not ours to stage).
bool IsOurTemporary(const std::string& name, const std::string& baseName) {
    if (IsBuildFile(name, baseName)) return true;
    if (name.size() < baseName.size() + kTempMark.size() + kTempTail + 2) return false;
    if (name.compare(0, baseName.size(), baseName) != 0 || name[baseName.size()] != '.') return false;
    const size_t mark = name.size() - kTempTail - kTempMark.size();
    if (name.compare(mark, kTempMark.size(), kTempMark) != 0) return false;
    return IsExtension(std::string_view(name.data() + baseName.size() + 1, mark - baseName.size() - 1));
}

// The journal: what every step of a commit is, and the old bytes of every patch.
struct Journal {
    struct Replace {
        std::string target, temp, backup;  // names in the sector's folder; temp empty: removal;
                                           // backup empty: the target did not exist
    };
    struct Edit {
        std::string file;
        int64_t offset = 0;
        std::vector<uint8_t> before, after;
    };
    std::vector<Replace> replaces;
    std::vector<Edit> edits;
};

constexpr std::string_view kMagic = "sector-commit 1\n";

uint64_t Fnv(std::string_view bytes) {
    uint64_t h = 1469598103934665603ULL;
    for (const char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutBytes(std::string& out, std::string_view bytes) {
    PutU64(out, bytes.size());
    out.append(bytes);
}

std::string Encode(const Journal& j) {
    std::string out(kMagic);
    PutU64(out, j.replaces.size());
    for (const auto& r : j.replaces) {
        PutBytes(out, r.target);
        PutBytes(out, r.temp);
        PutBytes(out, r.backup);
    }
    PutU64(out, j.edits.size());
    for (const auto& e : j.edits) {
        PutBytes(out, e.file);
        PutU64(out, static_cast<uint64_t>(e.offset));
        PutBytes(out, {reinterpret_cast<const char*>(e.before.data()), e.before.size()});
        PutBytes(out, {reinterpret_cast<const char*>(e.after.data()), e.after.size()});
    }
    PutU64(out, Fnv(out));
    return out;
}

// Reads what Encode wrote; nothing for a damaged journal.
struct Cursor {
    std::string_view in;
    size_t at = 0;
    bool ok = true;
    uint64_t u64() {
        if (in.size() - at < 8) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
        at += 8;
        return v;
    }
    std::string_view bytes() {
        const uint64_t n = u64();
        if (!ok || in.size() - at < n) {
            ok = false;
            return {};
        }
        const std::string_view v = in.substr(at, n);
        at += n;
        return v;
    }
};

std::optional<Journal> Decode(std::string_view in) {
    if (in.size() < kMagic.size() + 8 || in.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    const std::string_view body = in.substr(0, in.size() - 8);
    Cursor sum{in, in.size() - 8};
    if (sum.u64() != Fnv(body)) return std::nullopt;
    Cursor c{body, kMagic.size()};
    Journal j;
    const uint64_t replaces = c.u64();
    for (uint64_t i = 0; c.ok && i < replaces; ++i) {
        Journal::Replace r;
        r.target = std::string(c.bytes());
        r.temp = std::string(c.bytes());
        r.backup = std::string(c.bytes());
        j.replaces.push_back(std::move(r));
    }
    const uint64_t edits = c.u64();
    for (uint64_t i = 0; c.ok && i < edits; ++i) {
        Journal::Edit e;
        e.file = std::string(c.bytes());
        e.offset = static_cast<int64_t>(c.u64());
        const std::string_view before = c.bytes(), after = c.bytes();
        e.before.assign(before.begin(), before.end());
        e.after.assign(after.begin(), after.end());
        if (e.before.size() != e.after.size()) c.ok = false;
        j.edits.push_back(std::move(e));
    }
    for (const auto& r : j.replaces) {
        for (const std::string* name : {&r.target, &r.temp, &r.backup}) {
            if (name->find('/') != std::string::npos) c.ok = false;  // only names of the folder
        }
    }
    if (!c.ok || c.at != body.size()) return std::nullopt;
    return j;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
    int fd = -1;
    try {
        fd = OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
    } catch (const IoError&) {
        if (!Exists(path)) return std::nullopt;
        throw;
    }
    std::string out;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            throw IoError("read", path, e);
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

// Writes a journal whole under its name: a temporary, flushed, renamed.
void WriteJournal(const std::string& path, const std::string& bytes) {
    TemporaryFile t = CreateTemporaryBeside(path);
    try {
        WriteAll(t.fd, path, bytes.data(), bytes.size());
        Sync(t.fd, path);
        const int fd = std::exchange(t.fd, -1);
        CloseFd(fd, path);
        Rename(t.name, path, path);
    } catch (...) {
        if (t.fd >= 0) ::close(t.fd);
        ::unlink(t.name.c_str());
        throw;
    }
    SyncFolder(FolderOf(path));
}

void ApplyEdits(const std::string& folder, const Journal& j, bool forward) {
    std::string openName;
    int fd = -1;
    const auto closeOpen = [&] {
        if (fd < 0) return;
        const std::string shown = InFolder(folder, openName);
        const int f = std::exchange(fd, -1);
        try {
            Sync(f, shown);
        } catch (...) {
            ::close(f);
            throw;
        }
        CloseFd(f, shown);
    };
    try {
        for (const auto& e : j.edits) {
            if (fd < 0 || e.file != openName) {
                closeOpen();
                openName = e.file;
                // Sector files may be the user's links: an in-place edit follows them.
                fd = OpenRegularFile(InFolder(folder, e.file), O_WRONLY);
            }
            const auto& bytes = forward ? e.after : e.before;
            PWriteAll(fd, InFolder(folder, e.file), bytes.data(), bytes.size(), e.offset);
        }
        closeOpen();
    } catch (...) {
        if (fd >= 0) ::close(fd);
        throw;
    }
}

// Every step again from the start; a step already done is passed over.
void RollForward(const std::string& folder, const Journal& j) {
    ApplyEdits(folder, j, true);
    for (const auto& r : j.replaces) {
        const std::string target = InFolder(folder, r.target);
        if (r.temp.empty()) {
            Unlink(target, target);
            continue;
        }
        const std::string temp = InFolder(folder, r.temp);
        if (Exists(temp)) Rename(temp, target, target);
    }
    SyncFolder(folder);
}

// Puts every file back as it was; as safe to repeat as RollForward.
void RollBack(const std::string& folder, const Journal& j) {
    ApplyEdits(folder, j, false);
    for (const auto& r : j.replaces) {
        const std::string target = InFolder(folder, r.target);
        if (!r.backup.empty()) {
            const std::string backup = InFolder(folder, r.backup);
            // When the target was never replaced both names are the same file and nothing moves.
            if (Exists(backup)) Rename(backup, target, target);
            Unlink(backup, target);
        } else if (!r.temp.empty() && !Exists(InFolder(folder, r.temp))) {
            Unlink(target, target);  // a new file that was already put in place
        }
        if (!r.temp.empty()) Unlink(InFolder(folder, r.temp), target);
    }
    SyncFolder(folder);
}

void DropBackupsAndTemps(const std::string& folder, const Journal& j) {
    for (const auto& r : j.replaces) {
        if (!r.backup.empty()) Unlink(InFolder(folder, r.backup), InFolder(folder, r.target));
        if (!r.temp.empty()) Unlink(InFolder(folder, r.temp), InFolder(folder, r.target));
    }
}

// Undoes a commit for good: first the journal is marked as rolling back, so that a program
// stopped part-way through the undo is not later rolled forward over half-restored files.
void Abandon(const std::string& base, const Journal& j) {
    const std::string folder = FolderOf(base);
    Rename(JournalPath(base), RollbackPath(base), JournalPath(base));
    SyncFolder(folder);
    RollBack(folder, j);
    Unlink(RollbackPath(base), RollbackPath(base));
    SyncFolder(folder);
}

void Finish(const std::string& base, const Journal& j) {
    const std::string folder = FolderOf(base);
    RollForward(folder, j);
    Unlink(JournalPath(base), JournalPath(base));
    // Done: what is left to tidy is the next writer's to remove when it fails here.
    try {
        SyncFolder(folder);
        DropBackupsAndTemps(folder, j);
    } catch (const IoError&) {
    }
}

void RemoveStaleTemporaries(const std::string& base) {
    const std::string folder = FolderOf(base);
    const std::string baseName = NameOf(base);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (IsOurTemporary(name, baseName)) stale.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : stale) ::unlink(InFolder(folder, name).c_str());
}

}  // namespace

struct SectorCommit::Replacement {
    std::string target, temp;  // temp empty: removal
};
struct SectorCommit::Patch {
    std::string path;
    int64_t offset;
    std::vector<uint8_t> before, after;
};

SectorCommit::SectorCommit(const std::string& base) : lock_(std::in_place, base), base_(base) {}

SectorCommit::SectorCommit(const std::string& base, FolderHeld) : base_(base) {}

SectorCommit::~SectorCommit() {
    if (!done_) discard();
}

void SectorCommit::discard() noexcept {
    for (const auto& r : replacements_) {
        if (!r.temp.empty()) ::unlink(r.temp.c_str());
    }
    replacements_.clear();
    patches_.clear();
}

void SectorCommit::replace(const std::string& path, std::string_view content) {
    TemporaryFile t = CreateTemporaryBeside(path);
    try {
        WriteAll(t.fd, path, content.data(), content.size());
        Sync(t.fd, path);
        CloseFd(std::exchange(t.fd, -1), path);
    } catch (...) {
        if (t.fd >= 0) ::close(t.fd);
        ::unlink(t.name.c_str());
        throw;
    }
    replaceWith(path, t.name);
}

void SectorCommit::replaceWith(const std::string& path, const std::string& temporary) {
    const std::lock_guard<std::mutex> guard(mutex_);
    replacements_.push_back({path, temporary});
}

void SectorCommit::remove(const std::string& path) {
    const std::lock_guard<std::mutex> guard(mutex_);
    replacements_.push_back({path, std::string()});
}

void SectorCommit::patch(const std::string& path, int64_t offset, std::vector<uint8_t> before,
                         std::vector<uint8_t> after) {
    if (before.size() != after.size()) throw std::logic_error("a patch changes bytes, not the file's size");
    const std::lock_guard<std::mutex> guard(mutex_);
    patches_.push_back({path, offset, std::move(before), std::move(after)});
}

void SectorCommit::commit() {
    const std::lock_guard<std::mutex> guard(mutex_);
    const std::string folder = FolderOf(base_);
    Journal j;
    std::vector<std::string> backups;  // made so far, removed when the commit does not go ahead
    try {
        for (const auto& r : replacements_) {
            if (FolderOf(r.target) != folder) throw std::logic_error("a commit changes files of its sector's folder only");
            struct stat st {};
            Journal::Replace entry{NameOf(r.target), r.temp.empty() ? std::string() : NameOf(r.temp), {}};
            if (::lstat(r.target.c_str(), &st) == 0) {
                // A folder in a file's place cannot be replaced: say so before anything changes.
                if (S_ISDIR(st.st_mode)) throw IoError("replace", r.target, EISDIR);
                backups.push_back(LinkBeside(r.target));
                entry.backup = NameOf(backups.back());
            } else if (errno != ENOENT) {
                throw IoError("replace", r.target, errno);
            } else if (r.temp.empty()) {
                continue;  // nothing to remove
            }
            j.replaces.push_back(std::move(entry));
        }
        for (auto& p : patches_) {
            if (FolderOf(p.path) != folder) throw std::logic_error("a commit changes files of its sector's folder only");
            j.edits.push_back({NameOf(p.path), p.offset, std::move(p.before), std::move(p.after)});
        }
        patches_.clear();
        if (j.replaces.empty() && j.edits.empty()) {
            done_ = true;
            return;
        }
        WriteJournal(JournalPath(base_), Encode(j));
    } catch (const IoError& failed) {
        if (Exists(JournalPath(base_))) {
            // The journal got its name but could not be flushed: it may decide after all.
            done_ = true;
            try {
                Abandon(base_, j);
            } catch (...) {
            }
            throw failed;
        }
        for (const auto& b : backups) ::unlink(b.c_str());
        throw;  // the destructor removes the temporaries
    } catch (...) {
        for (const auto& b : backups) ::unlink(b.c_str());
        throw;
    }

    // From here the journal decides: the change is made whole, or undone whole.
    done_ = true;
    try {
        Finish(base_, j);
    } catch (const IoError& failed) {
        try {
            Abandon(base_, j);
        } catch (...) {
            // The journal stays; the next program to take the lock finishes or undoes it.
        }
        throw failed;
    }
}

void SettleSector(const std::string& base) {
    const std::string folder = FolderOf(base);
    if (const auto undo = ReadSmallFile(RollbackPath(base))) {
        if (const auto j = Decode(*undo)) RollBack(folder, *j);
        Unlink(RollbackPath(base), RollbackPath(base));
        SyncFolder(folder);
    }
    if (const auto journal = ReadSmallFile(JournalPath(base))) {
        const auto j = Decode(*journal);
        if (!j) {
            // Journals are written whole before anything changes, so a damaged one never
            // decided anything.
            Unlink(JournalPath(base), JournalPath(base));
        } else {
            try {
                Finish(base, *j);
            } catch (const IoError&) {
                Abandon(base, *j);
            }
        }
    }
    RemoveStaleTemporaries(base);
}

bool HasPendingCommit(const std::string& base) { return Exists(JournalPath(base)) || Exists(RollbackPath(base)); }

void SettleBeforeReading(const std::string& base) {
    if (!HasPendingCommit(base)) return;
    if (!Exists(base + ".sun")) {
        // A birth cut short before .sun had its name: the folder's lock guards a sector not yet
        // there (and waits for a birth under way).
        const FolderLock folder(base);
        if (!Exists(base + ".sun")) {
            SettleSector(base);
            return;
        }
    }
    const SectorLock lock(base);  // settles the sector, or waits for the writer that is finishing it
}
