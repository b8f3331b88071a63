#pragma once
// Whole-file rewrites (notes, settings) go through a temporary file in the same folder that is
// renamed over the target, so a failed or interrupted write leaves the previous file exactly as
// it was (common/output_file.h). Several files of a sector changed together: SectorCommit.
#include <memory>
#include <string>
#include <string_view>

// Replaces (or creates) path with content. Throws IoError naming path; the old file stays.
void WriteFileAtomically(const std::string& path, std::string_view content);

// The two halves of that rewrite, for a caller that replaces several files together: the
// constructor writes the new content to a temporary file beside path (IoError naming path),
// commit() renames it over path; a file never committed is removed.
class StagedFile {
public:
    StagedFile(const std::string& path, std::string_view content);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile(StagedFile&& other) noexcept;
    void commit();

private:
    std::unique_ptr<class OutputFile> file_;
};
