/*
 * Splits a file rewrite into staging and commit on top of OutputFile.
 */
#include "common/atomic_file.h"

#include <utility>

#include "common/output_file.h"

void WriteFileAtomically(const std::string& path, std::string_view content) { WriteOutputFile(path, content); }

StagedFile::StagedFile(const std::string& path, std::string_view content)
    : file_(std::make_unique<OutputFile>(path)) {
    file_->write(content);
    file_->finish();
}

// Defaulted here because unique_ptr must see the complete OutputFile, which the header only
// declares.
StagedFile::~StagedFile() = default;
StagedFile::StagedFile(StagedFile&& other) noexcept = default;

void StagedFile::commit() { file_->commit(); }
