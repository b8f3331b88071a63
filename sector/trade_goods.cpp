/*
 * Finds a good from typed text by comparing letters and digits alone, first as given, then with an
 * s added.
 */
#include "sector/trade_goods.h"

#include <cctype>
#include <string>

namespace trade_goods {
namespace {
bool SameLetters(std::string_view a, std::string_view b) {
    auto squeeze = [](std::string_view s) {
        std::string out;
        for (char c : s)
            if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    return squeeze(a) == squeeze(b);
}
}  // namespace

// Direct matches over the whole table come before plurals. "Hi-Tech" squeezes to "hitech" and
// matches a key; "gem" matches in the second pass.
int GoodByKey(std::string_view text) {
    for (const Row& g : kGoods)
        if (SameLetters(text, g.key) || SameLetters(text, g.name)) return g.good;
    // The plural is how the query reads; "crystal" is the same good.
    for (const Row& g : kGoods)
        if (!text.empty() && SameLetters(std::string(text) + "s", g.key)) return g.good;
    return -1;
}

}  // namespace trade_goods
