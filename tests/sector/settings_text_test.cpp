/*
 * Checks reading and changing single settings, and the conversion between UTF-8 and Windows-1252
 * at its limits, including what must be refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sector/settings.h"
#include "sector/text.h"
#include "tests/support/temp_dir.h"

TEST(Settings, DefaultsCaseInsensitivityAndUntouchedKeys) {
    TempDir dir;
    const auto path = dir.path() / "vandor.ini";
    SettingsFile ini(path);
    EXPECT_EQ(ini.readInt("Settings", "Height", 324), 324);  // no file yet
    std::ofstream(path) << "[Stellar Probabilities]\nG_V=400\nBad=abc\n[Other]\nKeep=me\n";
    EXPECT_EQ(ini.readInt("stellar probabilities", "g_v", 250), 400);
    // A value that is not a number gives the default, as a missing key does.
    EXPECT_EQ(ini.readInt("Stellar Probabilities", "Bad", 7), 7);
    EXPECT_EQ(ini.readInt("Stellar Probabilities", "Missing", 9), 9);
    ini.writeInt("Settings", "Width", 513);
    ini.writeInt("STELLAR PROBABILITIES", "G_V", 300);
    EXPECT_EQ(ini.readInt("Settings", "Width", 0), 513);
    EXPECT_EQ(ini.readInt("Stellar Probabilities", "G_V", 0), 300);
    std::stringstream all;
    all << std::ifstream(path).rdbuf();
    EXPECT_NE(all.str().find("Keep=me"), std::string::npos);
    EXPECT_NE(all.str().find("Bad=abc"), std::string::npos);
}

TEST(Text, Windows1252AtTheEdges) {
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(*Utf8ToCp1252("Ça €"), "\xC7" "a \x80");
    EXPECT_EQ(Cp1252ToUtf8("\xC7" "a \x80"), "Ça €");
    EXPECT_FALSE(Utf8ToCp1252("日本"));
    EXPECT_FALSE(Utf8ToCp1252("\xFF"));
    EXPECT_EQ(Utf8ToCp1252("plain")->size(), 5u);
    // Windows-1252 has no character at 81, so U+FFFD replaces it.
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");
    // Malformed UTF-8 is refused, never read as another character.
    for (const char* bad : {"\xC1\x81", "\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", "\xED\xA0\x80",
                            "\xF4\x90\x80\x80", "\xC3", "\x80"}) {
        // C1 81, for example, would decode to "A" if overlong forms were accepted; ED A0 80 is a
        // surrogate, and F4 90 80 80 lies just above U+10FFFF.
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Utf8ToCp1252(bad));
        EXPECT_FALSE(IsValidUtf8(bad));
    }
    EXPECT_TRUE(IsValidUtf8("\xC2\x80 \xEF\xBF\xBD \xF4\x8F\xBF\xBF"));
    // Names typed by users: control characters are refused as well.
    for (const char* bad : {"a\x01b", "line\nbreak", "tab\t", "del\x7F"}) EXPECT_FALSE(NameToCp1252(bad)) << bad;
    EXPECT_EQ(*NameToCp1252("Ça va"), "\xC7" "a va");
}
