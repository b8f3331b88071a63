/*
 * Tests the edits that write to a sector's files: renaming a record, saving the notes and copying
 * a system. Each test writes a small sector, runs an edit and reads the files back, either as
 * records or as raw bytes. The byte comparisons are there to show that nothing beyond the intended
 * bytes changed. Refused edits are checked the same way, whether they end in a result value, an
 * IoError or a SectorBusy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "browser/editing.h"
#include "browser/star_page.h"
#include "common/errors.h"
#include "fixture.h"
#include "tests/support/lock_holder.h"

namespace {

TEST(RenameTest, WritesAtMostTwentyCharactersToThatRecordOnly) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector s;
    s.write(base);
    // The name has 25 characters; the record keeps the first 20, which ends it inside the word
    // five.
    EXPECT_EQ(RenameRecord(base, PageKind::Planets, 2, "A name of twenty-five chr"), RenameResult::Written);
    auto planets = Records<PlanetRecord>(base);
    EXPECT_EQ(planets[2].name, "A name of twenty-fiv");
    for (size_t i = 0; i < planets.size(); ++i) {
        if (i == 2) continue;
        EXPECT_EQ(planets[i].name, s.planets[i].name);
    }
    // With the old name put back, both records must encode to the same bytes, which compares all
    // the encoded fields at once.
    planets[2].name = s.planets[2].name;
    uint8_t a[PlanetRecord::kSize], b[PlanetRecord::kSize];
    Encode(planets[2], a);
    Encode(s.planets[2], b);
    EXPECT_EQ(0, std::memcmp(a, b, sizeof a));  // nothing but the name changed

    // Windows-1252 characters are stored as one byte each.
    EXPECT_EQ(RenameRecord(base, PageKind::Stars, 1, "Caf\xC3\xA9 \xE2\x82\xAC"), RenameResult::Written);
    // The name comes in as UTF-8: C3 A9 is stored as E9 and E2 82 AC as 80, so nine bytes become
    // six.
    EXPECT_EQ(Records<SystemRecord>(base)[1].name, "Caf\xE9 \x80");
    // Planet 1 has the same index as the star just renamed and keeps its name, so the page kind
    // does pick the file.
    EXPECT_EQ(Records<PlanetRecord>(base)[1].name, "P1");
    EXPECT_EQ(RenameRecord(base, PageKind::Moons, 1, "Moon"), RenameResult::Written);
    EXPECT_EQ(Records<MoonRecord>(base)[1].name, "Moon");
    EXPECT_EQ(RenameRecord(base, PageKind::Aliens, 0, ""), RenameResult::Written);
    EXPECT_EQ(Records<AlienRecord>(base)[0].name, "");
}

// The patch writes the name's bytes and nothing else: a byte the codecs would not keep (a
// padding byte some other program set) survives, and so does every other record.
TEST(RenameTest, TouchesOnlyTheNameBytesOfTheFile) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector().write(base);
    const std::string path = base + ".pln";
    auto bytesOf = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string before = bytesOf();
    before[2 * PlanetRecord::kSize + 30] = '\xAB';  // padding after reserved
    std::ofstream(path, std::ios::binary | std::ios::trunc) << before;
    ASSERT_EQ(RenameRecord(base, PageKind::Planets, 2, "Xy"), RenameResult::Written);
    const std::string after = bytesOf();
    ASSERT_EQ(after.size(), before.size());
    // Record 2 begins at twice the record size and its name field at byte 63 of the record. The
    // loop below skips 21 bytes from there and compares the rest of the file.
    const size_t name = 2 * PlanetRecord::kSize + 63;  // length byte, then 20 characters
    for (size_t i = 0; i < after.size(); ++i) {
        if (i >= name && i <= name + 20) continue;
        EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
    // The length is passed because the text contains a zero byte, which would otherwise end it:
    // the count 2, then X and y, then a zero in the first unused place.
    EXPECT_EQ(after.substr(name, 4), std::string("\x02Xy\0", 4));
}

TEST(RenameTest, RefusalsLeaveTheFilesAlone) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector().write(base);
    // This character has no Windows-1252 form, so the name cannot be stored.
    EXPECT_EQ(RenameRecord(base, PageKind::Planets, 0, "\xE6\x97\xA5"), RenameResult::Unencodable);
    // Index 7 is one past the last of the seven planets.
    EXPECT_EQ(RenameRecord(base, PageKind::Planets, 7, "x"), RenameResult::NotRenamable);
    // Colony 0 exists, so it is the page kind that is refused here and not the index.
    EXPECT_EQ(RenameRecord(base, PageKind::Colony, 0, "x"), RenameResult::NotRenamable);
    EXPECT_THROW(RenameRecord(dir.file("missing"), PageKind::Stars, 0, "x"), IoError);
    // A rename that fails to find the file must not create it on the way.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.sun")));
    EXPECT_EQ(Records<PlanetRecord>(base)[0].name, "P0");
    // Still seven records: the rename at index 7 did not append one.
    EXPECT_EQ(Records<PlanetRecord>(base).size(), 7u);
}

// A file that cannot be written (root writes read-only files, so a directory stands in) is an
// error the caller reports, and the other files keep every byte.
TEST(RenameTest, AnUnwritableFileIsAnErrorAndChangesNothing) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector().write(base);
    auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string sun = bytesOf(base + ".sun");
    // The file has to go first, since a directory cannot be created under a name that is taken.
    std::filesystem::remove(base + ".pln");
    std::filesystem::create_directory(base + ".pln");
    EXPECT_THROW(RenameRecord(base, PageKind::Planets, 1, "x"), IoError);
    EXPECT_TRUE(std::filesystem::is_directory(base + ".pln"));
    // Star 0 is already called Sol, so a successful write must leave the same bytes behind.
    ASSERT_EQ(RenameRecord(base, PageKind::Stars, 0, "Sol"), RenameResult::Written);  // same name
    EXPECT_EQ(bytesOf(base + ".sun"), sun);
}

TEST(NotesTest, MissingNotesAreEmptyAndCreatedOnSave) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector().write(base);  // the sector whose notes are saved, without a notes file
    std::filesystem::remove(base + ".cmt");
    EXPECT_TRUE(LoadNotes(base).empty());
    SaveNotes(base, {"first", "caf\xC3\xA9"});
    EXPECT_EQ(LoadNotes(base), (std::vector<std::string>{"first", "caf\xC3\xA9"}));
    // Saving no lines keeps the file but leaves it with no bytes, and an empty file loads just
    // like a missing one.
    SaveNotes(base, {});
    EXPECT_TRUE(LoadNotes(base).empty());
    EXPECT_EQ(std::filesystem::file_size(base + ".cmt"), 0u);
}

}  // namespace

namespace {

// Reads the sector's files whole, keyed by extension, so that two states can be compared with one
// equality. A file that cannot be opened yields no characters and appears as an empty string.
std::map<std::string, std::string> SectorBytes(const std::string& base) {
    std::map<std::string, std::string> out;
    for (const char* e : {".sun", ".pln", ".mon", ".aln", ".nam", ".col", ".con", ".emp", ".cmt"}) {
        std::ifstream in(base + e, std::ios::binary);
        out[e] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

}  // namespace

TEST(SectorWriters, AnotherProgramWritingTheSectorRefusesEveryEditAndNothingChanges) {
    TempDir dir;
    const std::string base = dir.file("s"), source = dir.file("source");
    SmallSector().write(base);
    SmallSector().write(source);
    const auto before = SectorBytes(base);
    // Lives to the end of the test, so the lock covers all three edits. Both sectors and the
    // snapshot are finished before it is taken.
    const LockHeldElsewhere writer(base);
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"rename", [&] { RenameRecord(base, PageKind::Planets, 1, "New name"); }},
        {"notes", [&] { SaveNotes(base, {"new notes"}); }},
        {"copy into", [&] { CopySystem(source, 0, base); }},
    };
    // An edit that returns normally is a failure, and an exception of another type leaves the loop
    // and fails the test as well. The bytes are compared after each edit, so a partial write is
    // pinned to the edit that made it.
    for (const auto& [what, edit] : edits) {
        try {
            edit();
            ADD_FAILURE() << what << " wrote beside another program";
        } catch (const SectorBusy& e) {
            EXPECT_STREQ(e.what(), "The sector is being written by another program") << what;
        }
        EXPECT_EQ(SectorBytes(base), before) << what;
    }
}
