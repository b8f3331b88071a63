/*
 * Walks a byte string with one cursor and fills a ChvFile, whose ChvStar entries can nest. The
 * order of calls in parse and record is the grammar itself, so header fields that no test looks at
 * must still be read to step over them. The small readers all end in take, the one place that
 * checks bounds and moves the cursor. A parser is good for one parse, as the cursor is not reset.
 */
#pragma once
// An independent ChView reader for the tests, written from the format notes (not from our
// writer): preamble, 16-bit count, records with nested companions and routes, trailing info.
// Any byte out of place throws, so a writer that drifts from the grammar fails loudly.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct ChvStar {
    std::string place, name, dist, spectrum, mass, ownMass, x, y, z, constellation, comment;
    int selected = 0, index = 0, groups = 0;
    // A struct cannot hold itself by value, so the nested record sits in a vector.
    std::vector<ChvStar> companion;  // zero or one
    int routes = 0;
};
struct ChvFile {
    uint32_t version = 0;
    std::string viewRadius, centre[3];
    size_t countOffset = 0;
    std::vector<ChvStar> systems;
    std::string info;
};

class ChvParser {
public:
    // Keeps a reference, so the string must outlive the parser; a temporary lasts only to the end
    // of the full expression.
    explicit ChvParser(const std::string& bytes) : b_(bytes) {}
    ChvFile parse() {
        ChvFile f;
        f.version = L();
        W();
        N();
        W(), W();
        for (int i = 0; i < 4; ++i) N();
        W();
        f.viewRadius = N();
        for (int i = 0; i < 8; ++i) W();  // scale, grid style, 3 link styles, stem, outline, routes
        for (int i = 0; i < 8; ++i) L();
        for (int i = 0; i < 16; ++i) L();
        for (int i = 0; i < 11; ++i) W();
        for (auto& c : f.centre) c = N();
        for (int i = 0; i < 8; ++i) N();
        for (int i = 0; i < 4; ++i) T();
        for (int i = 0; i < 4; ++i) W();
        for (int i = 0; i < 4; ++i) T(), L(), W();
        take(150);  // three 50-byte fonts
        for (int i = 0; i < 3; ++i) N();
        f.countOffset = pos_;
        const int count = W();
        for (int i = 0; i < count; ++i) f.systems.push_back(record());
        f.info = T();
        if (pos_ != b_.size()) throw std::runtime_error("bytes after the info text");
        return f;
    }

private:
    ChvStar record() {
        ChvStar s;
        s.place = T();
        s.name = T();
        s.dist = N();
        s.spectrum = T();
        s.mass = N();
        s.ownMass = N();
        s.x = N(), s.y = N(), s.z = N();
        s.constellation = T();
        s.comment = T();
        s.selected = W(), s.index = W(), s.groups = W();
        const int has = byte();
        if (has > 1) throw std::runtime_error("companion flag not 0/1");
        // The companion is a whole record with its own routes, and it comes before the routes of
        // its parent.
        if (has) s.companion.push_back(record());
        s.routes = W();
        for (int i = 0; i < s.routes; ++i) W(), T();
        return s;
    }
    std::string take(size_t n) {
        if (pos_ + n > b_.size()) throw std::runtime_error("read past the end");
        std::string s = b_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    int byte() { return static_cast<uint8_t>(take(1)[0]); }
    int W() {
        // Read into a local first, because the operands of | have no fixed order. Bytes DC 01 give
        // 0x1DC.
        const int lo = byte();
        return lo | (byte() << 8);
    }
    uint32_t L() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
        return v;
    }
    std::string N() {
        const int n = byte();
        std::string s = take(static_cast<size_t>(n));
        // An empty field passes, but an exponent such as 1e5 is refused.
        for (char c : s)
            if (!(c == '-' || c == '.' || (c >= '0' && c <= '9'))) throw std::runtime_error("number field: " + s);
        return s;
    }
    std::string T() { return take(static_cast<size_t>(W())); }
    const std::string& b_;
    size_t pos_ = 0;
};
