/*
 * Wraps one binary, truncating output stream and tests its state after opening, writing and
 * closing, turning a failed state into IoError.
 */
#include "display/text_file.h"

#include <cerrno>

#include "common/errors.h"

namespace display {

TextFile::TextFile(std::string path) : path_(std::move(path)) {
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) throw IoError("create", path_, errno);
}

TextFile& TextFile::operator<<(std::string_view text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out_) throw IoError("write", path_, errno);
    return *this;
}

void TextFile::line(std::string_view text) {
    *this << text;
    *this << "\n";
}

void TextFile::close() {
    out_.close();
    // Closing flushes what is still buffered, so a full disk may first show here although the
    // earlier writes passed.
    if (!out_) throw IoError("write", path_, errno);
}

}  // namespace display
