#pragma once
// Outputs (logs, reports, exports, CSV) land whole or not at all. The text goes to a temporary
// file created exclusively beside the target (a link or anything else at that name is never
// opened, let alone written through), is flushed to the disk, and only then renamed over the
// target. The old output stays as it was until the new one is complete; an output never
// committed is removed, also when the program is stopped by SIGTERM, SIGINT or SIGHUP.
#include <string>
#include <string_view>
#include <vector>

// What may stand at an output's name: Replace puts the new file in its place (a link there is
// replaced, its target left alone); Refuse fails, as the look is made again when the file is
// put in place, and one that appears meanwhile is never replaced.
enum class Existing { Replace, Refuse };

// True when something (a file, a folder, a link, even a dangling one) has that name.
bool NameTaken(const std::string& path);
// A device or a pipe at the name (or a link to one, such as /dev/stdout) is a stream with no
// old contents to keep: an output is written into it as it goes, never put in its place.
bool IsStream(const std::string& path);
// Something at the name that an output would replace.
bool WouldReplace(const std::string& path);

class OutputFile {
public:
    explicit OutputFile(std::string path, Existing existing = Existing::Replace);  // IoError naming path
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;

    void write(std::string_view bytes);  // IoError naming path
    // For a writer with its own write loop: the temporary's descriptor.
    int fd() const { return fd_; }
    // Flushes and closes the temporary; commit() does it when not yet done.
    void finish();
    void commit();
    const std::string& path() const { return path_; }

private:
    friend void CommitOutputs(const std::vector<OutputFile*>& files);
    void putInPlace();
    std::string path_, temp_;
    Existing existing_;
    int fd_ = -1;
};

// Several outputs put in place together under the advisory lock of their folder, after one
// look at every name: of two writers of one folder, each file of the one is never mixed with
// files of the other, and a refused set puts none of its files in place.
void CommitOutputs(const std::vector<OutputFile*>& files);

// An output of one piece.
void WriteOutputFile(const std::string& path, std::string_view content, Existing existing = Existing::Replace);

// A new, exclusively created temporary PATH.saving-XXXXXX beside path (never a link), with the
// permissions of the file it will replace; the caller writes it through fd.
struct TemporaryFile {
    int fd = -1;
    std::string name;
};
TemporaryFile CreateTemporaryBeside(const std::string& path);

// The advisory lock of a folder, for the short moments in which names are looked at and files
// put in place (a new sector's birth, a set of outputs). SectorBusy-like refusal: IoError
// with the text of `busyText` after `wait`.
class FolderLock {
public:
    explicit FolderLock(const std::string& pathInFolder, int waitMs = 30000);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// For fault-injection tests: called before every system call of the outputs, commits and their
// temporaries ("open", "write", "fsync", "link", "rename", ...) with the path it is for. A
// non-zero return makes that call fail with this errno; a hook may also end the process.
using FaultHook = int (*)(const char* call, const std::string& path);
void SetFaultHook(FaultHook hook);
int InjectedFault(const char* call, const std::string& path);

// Temporaries removed when the program is stopped by a signal (the handlers are installed for
// SIGTERM, SIGINT and SIGHUP where the program has none of its own).
void RegisterTemporary(const std::string& path);
void ForgetTemporary(const std::string& path);
