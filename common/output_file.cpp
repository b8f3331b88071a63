/*
 * Opens an output either as a stream, written directly, or as a temporary beside the target that
 * is renamed over it on commit. An empty temp_ tells the later steps that nothing is left to
 * rename or remove. Bytes go in through write(), finish() syncs and closes, and CommitOutputs then
 * renames under a FolderLock. The temporaries' names also sit in a global slot table, from which
 * the signal handler unlinks them.
 */
#include "common/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <utility>

#include "common/errors.h"

namespace {

FaultHook gHook = nullptr;

constexpr const char* kFolderBusyText = "The folder is being written by another program";

// "/tmp/a.csv" gives "/tmp"; a bare "a.csv" has no parent and gives ".", because opening an empty
// folder name would fail.
std::string FolderOf(const std::string& path) {
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// The generator is per thread, so it needs no lock. sizeof counts the closing NUL, hence the - 1
// that leaves 62 characters. A repeated tail does no harm, as CreateTemporaryBeside then draws
// another.
std::string RandomTail() {
    static thread_local std::mt19937_64 rng(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(6, 'x');
    for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
    return s;
}

// Temporaries to remove when a signal stops the program: plain slots a handler can read.
constexpr int kSlots = 64;
// A non-null slot owns a strdup copy of a path; whoever swaps it back to null frees it.
std::atomic<char*> gSlots[kSlots];
std::atomic<bool> gHandlersInstalled{false};

extern "C" void RemoveTemporariesAndStop(int signal) {
    // The copies are not freed here, since free() may not be called from a signal handler.
    for (auto& slot : gSlots) {
        if (char* path = slot.load()) ::unlink(path);
    }
    // The signal is blocked while its handler runs, so the raised one takes effect on return, and
    // the parent sees a program ended by that signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallHandlers() {
    if (gHandlersInstalled.exchange(true)) return;
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        // An ignored signal is not SIG_DFL either, so SIGHUP under nohup stays ignored.
        if (::sigaction(s, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;  // the program's own stays
        struct sigaction now {};
        now.sa_handler = RemoveTemporariesAndStop;
        sigemptyset(&now.sa_mask);
        ::sigaction(s, &now, nullptr);
    }
}

// The path shown is the target's, so an error names the file the user asked for and not the
// temporary.
void Sync(int fd, const std::string& shown) {
    if (const int e = InjectedFault("fsync", shown)) throw IoError("write", shown, e);
    if (::fsync(fd) != 0) throw IoError("write", shown, errno);
}

// A rename changes the folder, so the folder needs its own sync to keep it through a power cut.
// Failures are passed over: the files are already in place.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void SetFaultHook(FaultHook hook) { gHook = hook; }
int InjectedFault(const char* call, const std::string& path) { return gHook ? gHook(call, path) : 0; }

void RegisterTemporary(const std::string& path) {
    InstallHandlers();
    char* copy = ::strdup(path.c_str());
    if (!copy) return;
    for (auto& slot : gSlots) {
        // Reset for each slot, because a failed exchange overwrites it with what the slot holds.
        char* expected = nullptr;
        if (slot.compare_exchange_strong(expected, copy)) return;
    }
    std::free(copy);  // more at once than slots: this one is left to the next writer
}

void ForgetTemporary(const std::string& path) {
    for (auto& slot : gSlots) {
        char* held = slot.load();
        // The slot is emptied before the copy is freed, so it does not go on pointing at freed
        // memory.
        if (held && path == held && slot.compare_exchange_strong(held, nullptr)) {
            std::free(held);
            return;
        }
    }
}

// An error other than ENOENT, such as EACCES, counts as taken: in doubt, Refuse refuses.
bool NameTaken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

TemporaryFile CreateTemporaryBeside(const std::string& path) {
    // The umask can be read only by setting it, so it is put back at once. With 022 a new file
    // gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat old {};
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 0777) : (0666 & ~mask);
    // Only a name collision goes round again; other failures throw.
    for (;;) {
        const std::string name = path + ".saving-" + RandomTail();
        if (const int e = InjectedFault("open", path)) throw IoError("write", path, e);
        // O_EXCL with O_CREAT never follows a link at the name: a link there is EEXIST.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::fchmod(fd, mode);  // the umask is not ours to apply to a replaced file
            return {fd, name};
        }
        if (errno == ENAMETOOLONG) {
            // The target's own name may fit where the longer temporary one does not.
            throw IoError("write", path, "the name is too long to write a temporary file beside it");
        }
        if (errno != EEXIST) throw IoError("write", path, errno);
    }
}

bool IsStream(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

// Streams are exempt, so Refuse still lets an output go to /dev/null.
bool WouldReplace(const std::string& path) { return NameTaken(path) && !IsStream(path); }

OutputFile::OutputFile(std::string path, Existing existing) : path_(std::move(path)), existing_(existing) {
    if (existing_ == Existing::Refuse && WouldReplace(path_)) throw IoError("create", path_, EEXIST);
    // A folder is refused before any work, since a file cannot be renamed over it. A link to a
    // folder passes, as lstat sees the link itself.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw IoError("create", path_, EISDIR);
    if (IsStream(path_)) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw IoError("write", path_, errno);
        return;
    }
    TemporaryFile t = CreateTemporaryBeside(path_);
    fd_ = t.fd;
    temp_ = std::move(t.name);
    RegisterTemporary(temp_);
}

// After a successful commit temp_ is empty, so the file put in place is not touched.
OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        ForgetTemporary(temp_);
    }
}

// The source is left with fd_ -1 and an empty temp_, so its destructor closes and unlinks nothing.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)), temp_(std::exchange(other.temp_, std::string())), existing_(other.existing_),
      fd_(std::exchange(other.fd_, -1)) {}

void OutputFile::write(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        if (const int e = InjectedFault("write", path_)) throw IoError("write", path_, e);
        // The system may take part of the bytes: if 4 of 10 are taken, the next turn writes 6 from
        // offset 4. A return of 0 sets no errno, so it is reported as EIO and does not loop.
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw IoError("write", path_, n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
}

void OutputFile::finish() {
    if (fd_ < 0) return;
    // Streams are not synced: fsync fails on a pipe.
    if (!temp_.empty()) Sync(fd_, path_);
    // Cleared before close, so that a failed close is not repeated by the destructor on a number
    // that may by then belong to another file.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw IoError("write", path_, errno);
}

void OutputFile::putInPlace() {
    if (temp_.empty()) return;  // a stream, written as it went
    if (const int e = InjectedFault("rename", path_)) throw IoError("replace", path_, e);
    // RENAME_NOREPLACE makes the check and the rename one step in the kernel, with no gap after
    // NameTaken.
    const int flags = existing_ == Existing::Refuse ? RENAME_NOREPLACE : 0;
    if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), flags) != 0) {
        throw IoError(existing_ == Existing::Refuse ? "create" : "replace", path_, errno);
    }
    ForgetTemporary(temp_);
    temp_.clear();
}

void OutputFile::commit() { CommitOutputs({this}); }

void CommitOutputs(const std::vector<OutputFile*>& files) {
    // Finishing every file first brings out a full disk before any target changes, and keeps the
    // slow syncs outside the lock.
    for (OutputFile* f : files) f->finish();
    if (files.empty()) return;
    const FolderLock lock(files.front()->path());
    for (const OutputFile* f : files) {
        if (f->existing_ == Existing::Refuse && !f->temp_.empty() && NameTaken(f->path_)) {
            throw IoError("create", f->path_, EEXIST);
        }
    }
    // Each folder is noted once, so three files in one folder cost one folder sync.
    std::vector<std::string> folders;
    for (OutputFile* f : files) {
        f->putInPlace();
        const std::string folder = FolderOf(f->path_);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const auto& folder : folders) SyncFolder(folder);
}

void WriteOutputFile(const std::string& path, std::string_view content, Existing existing) {
    OutputFile out(path, existing);
    out.write(content);
    out.commit();
}

FolderLock::FolderLock(const std::string& pathInFolder, int waitMs) {
    const std::string folder = FolderOf(pathInFolder);
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw IoError("open", folder, errno);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // A blocking flock has no time limit, so the lock is tried every 10 ms until the deadline; a
    // waitMs of 0 still tries once.
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        // A constructor that throws gets no destructor call, so the descriptor is closed here.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            throw IoError("lock", folder, kFolderBusyText);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FolderLock::~FolderLock() { ::close(fd_); }
