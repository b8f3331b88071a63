/*
 * Collects text in memory and hands it to an output file in blocks of 1 MiB or more, the remainder
 * going out at finish(); close() does that and then commits.
 */
#include "display/text_file.h"

namespace display {

namespace {
constexpr size_t kSpillBytes = 1 << 20;
}

TextFile::TextFile(std::string path, Existing existing) : out_(std::move(path), existing) {}

TextFile& TextFile::operator<<(std::string_view text) {
    held_.append(text);
    if (held_.size() >= kSpillBytes) spill();
    return *this;
}

void TextFile::line(std::string_view text) {
    *this << text;
    *this << "\n";
}

void TextFile::spill() {
    out_.write(held_);
    held_.clear();
}

void TextFile::finish() {
    spill();
    out_.finish();
}

void TextFile::close() {
    finish();
    out_.commit();
}

}  // namespace display
