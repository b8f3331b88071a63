#pragma once
// Text for loops that write millions of rows (reports, exports): a formatting call, or even a
// string append, per field costs more than the text it writes. A row makes room for its longest
// form once and is then written through a cursor.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// A growing buffer whose room is not cleared before it is written.
class TextBuffer {
public:
    // Where at least `n` more bytes may be written; hand the new end to end().
    char* room(size_t n) {
        if (size_ + n > capacity_) grow(size_ + n);
        return data_.get() + size_;
    }
    void end(char* at) { size_ = static_cast<size_t>(at - data_.get()); }
    void append(std::string_view text) {
        if (text.empty()) return;  // an empty view may have no data at all, and memcpy wants some
        char* at = room(text.size());
        std::memcpy(at, text.data(), text.size());
        size_ += text.size();
    }
    void append(char c) {
        *room(1) = c;
        ++size_;
    }
    std::string_view view() const { return {data_.get(), size_}; }
    size_t size() const { return size_; }
    void clear() { size_ = 0; }

private:
    // Out of line, so that room() stays small enough to inline into every row.
    [[gnu::noinline]] void grow(size_t least) {
        size_t capacity = capacity_ ? capacity_ * 2 : 1 << 16;
        while (capacity < least) capacity *= 2;
        std::unique_ptr<char[]> data(new char[capacity]);
        if (size_) std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    size_t size_ = 0, capacity_ = 0;
};

// Cursor writes: each returns the cursor past what it wrote.
inline char* Put(char* at, std::string_view text) {
    if (text.empty()) return at;
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

template <size_t N>
inline char* Put(char* at, const char (&literal)[N]) {
    std::memcpy(at, literal, N - 1);  // a constant length: no call
    return at + N - 1;
}

constexpr size_t kIntChars = 20;  // the longest int64_t

inline char* PutInt(char* at, int64_t value) { return std::to_chars(at, at + kIntChars, value).ptr; }

// Right-aligned in `width` columns; a longer number is written whole.
inline char* PutRight(char* at, int64_t value, size_t width) {
    char* end = std::to_chars(at, at + kIntChars, value).ptr;
    const auto n = static_cast<size_t>(end - at);
    if (n >= width) return end;
    const size_t pad = width - n;
    for (size_t i = n; i-- > 0;) at[i + pad] = at[i];  // a few bytes: cheaper than a call
    for (size_t i = 0; i < pad; ++i) at[i] = ' ';
    return at + width;
}

// Characters of a UTF-8 text: one column each for the texts the report writes (Latin script
// and punctuation, all of which come from single-byte record strings).
inline size_t Columns(std::string_view utf8) {
    size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Left-aligned in `width` columns; a longer text is written whole.
inline char* PutLeft(char* at, std::string_view utf8, size_t width) {
    at = Put(at, utf8);
    for (size_t n = Columns(utf8); n < width; ++n) *at++ = ' ';
    return at;
}

inline void AppendInt(std::string& out, int64_t value) {
    char digits[kIntChars];
    out.append(digits, static_cast<size_t>(std::to_chars(digits, digits + kIntChars, value).ptr - digits));
}
