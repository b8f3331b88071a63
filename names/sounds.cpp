/*
 * Holds the word parts for names as UTF-8 literals and turns them once into Windows-1252 pools,
 * which SoundTables hands out by reference. Build converts table after table through Convert and
 * places each by position in the structs of the header. Repeated and empty entries are kept, so an
 * even draw from a pool picks them more often. Adding, removing or moving an entry can change the
 * names that the same seed yields.
 */
#include "names/sounds.h"

#include <span>
#include <stdexcept>
#include <string_view>

#include "sector/text.h"

namespace names {
namespace {

using Row = std::span<const std::string_view>;

// Every entry is lower case except the starts of words; accented letters are in UTF-8 here.
constexpr std::string_view kGreek[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta",
                        "Iota", "Kappa", "Lambda", "Mu", "Nu", "Xi", "Omicron", "Pi",
                        "Rho", "Sigma", "Tau", "Upsilon", "Phi", "Chi", "Psi", "Omega"};
// A genitive is a start, a link and an end: "Vel" + "" + "orum" gives "Velorum". The capital comes
// from the start, so links and ends must stay lower case.
constexpr std::string_view kGenitiveStarts[] = {"Vel", "Dra", "Can", "Lyr", "Aqu", "Ser", "Hyd", "Per", "Cas", "Col", "Or",
                                 "Cet", "Er", "Lup", "Pav", "Tuc", "Mus", "Gru", "Ind", "Oct", "Men", "Vol",
                                 "Pyx", "Ant", "Cru", "Cen", "Nor", "Sag", "Cap", "Peg", "And", "Tri", "Lac",
                                 "Cyg", "Aur", "Lyn", "Vir", "Lib", "Oph", "Sc", "Vul", "Del", "Equ", "Cor",
                                 "Mon", "Ret", "Hor", "Cael", "Pict", "Sext", "Crat", "Forn", "Tel", "Circ",
                                 "Cam", "Ceph", "Leon", "Taur", "Gem", "Lep", "Pupp", "Ar", "Sep", "Cor"};
// Three of the 15 entries are empty, so an even draw leaves the link out one time in five.
constexpr std::string_view kGenitiveLinks[] = {"", "", "", "or", "on", "an", "ar", "ul", "ic", "in", "it", "ad", "er", "ent", "us"};
constexpr std::string_view kGenitiveEnds[] = {"is", "ae", "i", "orum", "onis", "aris", "ii", "ei", "ium", "ontis", "ati", "ulae"};
constexpr std::string_view kStarOnsets[] = {"b", "d", "f", "g", "h", "k", "l", "m", "n", "r", "s", "t", "z",
                                            "sh", "kh", "th", "w", "y", "v", "br", "dr", "kr", "tr", "ph",
                                            "c", "j"};
// The single letters "a", "e" and "i" stand twice, which makes each twice as likely as "u" or a
// vowel pair.
constexpr std::string_view kStarVowels[] = {"a", "a", "e", "e", "i", "i", "u", "o", "ai", "ei", "au", "ia", "ou"};
// Half of the ten entries are empty, so an even draw leaves every second inner syllable open on
// average. The final codas below have 3 empty entries in 15 and close a word more often.
constexpr std::string_view kStarInnerCodas[] = {"", "", "", "", "", "n", "r", "l", "m", "s"};
constexpr std::string_view kStarFinalCodas[] = {"", "", "", "r", "n", "l", "k", "t", "d", "s", "m", "th", "b",
                                                "x", "ph"};
// The trailing space in "Ras " and "Ben " is part of the entry: it makes the prefix a word of its
// own, while "Al" or "Zu" runs straight into what follows. Trimming the entries would join them.
constexpr std::string_view kStarPrefixes[] = {"Al", "Ad", "Ar", "As", "En", "Ras ", "Ben ", "Zu", "Me", "Sa"};

constexpr std::string_view kColonialRoots[] = {
    "Ash", "Bel", "Bright", "Cal", "Carr", "Dun", "El", "Fair", "Glen", "Green", "Hal", "Hart", "Kel", "Kings",
    "Lan", "Mar", "Mill", "Nor", "Oak", "Pem", "Red", "Ros", "Salt", "Stan", "Stone", "Thorn", "Wey", "Wil",
    "Win", "Amber", "Brom", "Cran", "Dor", "Ever", "Fal", "Gar", "Hol", "Ives", "Lor", "Mor", "Pen", "Quen",
    "Rad", "Sel", "Tam", "Ul", "Val", "Wren", "Yar", "Ber", "Chel", "Dal", "Eas", "Fen", "Gil", "Hen", "Ket",
    "Lyn", "Mel", "Ald", "Birch", "Black", "Brack", "Bur", "Chad", "Clay", "Cold", "Cop", "Dene", "Elm", "Ex",
    "Farn", "Frost", "Gold", "Grey", "Hay", "Heath", "High", "Hunt", "Kir", "Lang", "Lark", "Long", "Maid",
    "Marl", "New", "North", "Pine", "Rain", "Rook", "Rye", "Sand", "Shep", "Silver", "South", "Star", "Sum",
    "Swan", "Tarn", "West", "White", "Wind", "Wolf", "York"};
// Capitalised because an onset opens the name. With 12 vowels and 16 codas, these 28 onsets allow
// 28 x 12 x 16 = 5376 combinations beside the ready-made roots above.
constexpr std::string_view kRootOnsets[] = {"B", "Br", "C", "Ch", "Cl", "D", "Dr", "F", "Fr", "G", "Gl", "Gr", "H",
                                            "K", "L", "M", "N", "P", "Pr", "R", "S", "Sh", "St", "T", "Th", "Tr",
                                            "W", "Wh"};
constexpr std::string_view kRootVowels[] = {"a", "e", "i", "o", "u", "ai", "ea", "oo", "ay", "ee", "ar", "or"};
constexpr std::string_view kRootCodas[] = {"n", "m", "l", "st", "nd", "sh", "ng", "th", "ld", "nt", "b", "d", "g",
                                           "ck", "ft", "ss"};
// Six of the 13 entries are empty, so nearly half of all even draws join root and ending directly,
// as in "Ash" + "ford"; a link gives longer forms such as "Ash" + "ing" + "ton".
constexpr std::string_view kColonialLinks[] = {"", "", "", "", "", "", "er", "ing", "en", "el", "ow", "ley", "ham"};
constexpr std::string_view kPlaceEnds[] = {
    "ford", "haven", "ton", "field", "wick", "bury", "mouth", "dale", "port", "stead", "hold", "reach", "ridge",
    "mere", "wood", "gate", "holm", "by", "moor", "cliff", "land", "crest", "well", "vale", "brook", "combe",
    "hurst", "ley", "stow", "fell", "ham", "worth", "bridge", "cross", "hill", "water", "marsh", "shaw", "thorpe",
    "den"};
// "New" fills three of the 15 places, so an even draw gives it one time in five.
constexpr std::string_view kTitles[] = {"New", "New", "New", "Port", "Fort", "Mount", "Cape", "Saint", "Nova", "Santa",
                         "Nuevo", "Neu", "Lake", "Camp", "Bay"};
// Accented letters take two bytes here and one after conversion: "Mü" shrinks from three bytes to
// two. New entries must keep to letters that Windows-1252 has; one such as "ő" would make Convert
// throw.
constexpr std::string_view kPersonStarts[] = {
    "Har", "Bren", "Cas", "Dar", "Em", "Fer", "Gus", "Ib", "Jan", "Kov", "Lind", "Mor", "Nak", "Ok", "Pav",
    "Quin", "Rey", "Sat", "Tan", "Ulm", "Var", "Wal", "Yos", "Zel", "Ad", "Bau", "Cor", "Dí", "Eng", "Hå",
    "Mü", "Sø", "Ló", "Nú", "Rí", "Ste", "Vo", "Wen", "Xan", "Gar", "Al", "Bar", "Chen", "Del", "Es", "Fal",
    "Gon", "Hel", "Ing", "Jo", "Kar", "Lu", "Mar", "Ner", "Or", "Pe", "Ro", "Sil", "Tor", "Ver"};
constexpr std::string_view kPersonEnds[] = {
    "lan", "ner", "tell", "win", "ma", "ro", "tav", "arra", "sen", "ak", "qvist", "eau", "amura", "afor", "ova",
    "n", "es", "o", "aka", "berg", "ic", "ez", "ski", "ley", "mann", "ard", "ström", "ins", "ada", "dal", "vik",
    "ton", "ell", "ani", "ero", "ura", "ing", "ssen", "ey", "ow"};
constexpr std::string_view kVirtues[] = {"Concord", "Constance", "Providence", "Serenity", "Felicity", "Prosperity",
                          "Temperance", "Endeavour", "Resolution", "Harmony", "Fortitude", "Clemency",
                          "Amity", "Liberty", "Tranquility", "Perseverance", "Deliverance", "Bounty"};

// Lower case throughout, unlike kRootOnsets, so an entry brings no capital for the start of a
// name.
constexpr std::string_view kAlienOnsets[] = {"k", "t", "p", "b", "d", "g", "m", "n", "s", "z", "sh", "th", "kh", "r",
                              "l", "v", "f", "h", "x", "q", "ch", "zh", "tl", "kr", "gr", "dr", "thr", "vr",
                              "sk", "st", "y", "w", "j", "ts", "gn", "ph", "rh", "xh", "hr", "ss", "qu", "mb"};
constexpr std::string_view kAlienVowels[] = {"a", "e", "i", "o", "u", "aa", "ee", "oo", "ai", "au", "ei", "ou", "ä",
                              "ö", "ü", "é", "è", "â", "ô", "y", "ae", "ia", "ua", "ë", "ï", "uu"};
// No entry is empty, unlike in the star codas, so a draw from this pool always yields a closing
// sound.
constexpr std::string_view kAlienCodas[] = {"n", "r", "l", "k", "s", "th", "x", "m", "sh", "rr", "ng", "t", "z", "q",
                             "kk", "sk", "nt", "rn", "lk", "ss", "ch", "v"};
constexpr std::string_view kPeopleEnds[] = {"i", "an", "ar", "ani", "ith", "ese", "oi", "u", "ai", "en", "ari", "osh",
                             "ul", "ek", "ian", "ada", "ir", "esh", "yn", "ae"};

// Keeps order and duplicates, so the weighting of a table survives. After conversion a letter is
// one byte, which lets length limits on names be checked with size(). An entry that cannot be
// converted stops the whole build, so a bad table shows at the first use, not in some later name.
Pool Convert(Row row) {
    Pool out;
    out.reserve(row.size());
    for (std::string_view utf8 : row) {
        auto cp = Utf8ToCp1252(utf8);
        if (!cp) throw std::logic_error("name table entry without a Windows-1252 form");
        out.push_back(std::move(*cp));
    }
    return out;
}

// The lists fill the structs by position, and every member is a Pool, so two swapped entries would
// still compile and quietly mix up the sounds. A new table needs its place here to match its place
// in the header; one left off the end would leave an empty pool.
Sounds Build() {
    Sounds s;
    s.catalogue = {Convert(kGreek),      Convert(kGenitiveStarts), Convert(kGenitiveLinks),
                   Convert(kGenitiveEnds), Convert(kStarOnsets),   Convert(kStarVowels),
                   Convert(kStarInnerCodas), Convert(kStarFinalCodas),  Convert(kStarPrefixes)};
    s.colonial = {Convert(kColonialRoots), Convert(kRootOnsets), Convert(kRootVowels), Convert(kRootCodas),
                  Convert(kColonialLinks), Convert(kPlaceEnds), Convert(kTitles),
                  Convert(kPersonStarts),  Convert(kPersonEnds),    Convert(kVirtues)};
    s.alien = {Convert(kAlienOnsets), Convert(kAlienVowels), Convert(kAlienCodas), Convert(kPeopleEnds)};
    return s;
}

}  // namespace

const Sounds& SoundTables() {
    // Built on the first call, and C++ makes other threads wait until it is done. If Build throws,
    // nothing is kept and the next call tries again. The reference stays valid until the program
    // ends.
    static const Sounds tables = Build();
    return tables;
}

}  // namespace names
