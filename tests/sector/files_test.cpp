/*
 * Checks the files of a sector on disk: fixed-size binary records, the header and the text notes.
 * The tests write through the library into a temporary folder, then compare raw file sizes and
 * bytes as well as what the readers return, so a writer and a reader that share one mistake do not
 * pass unnoticed. AppendSystem supplies the usual content: it opens an appender, begins a unit,
 * adds the planets and then their star system, and commits. Later tests break that path with a
 * rollback, a damaged tail, a file size limit or a pipe.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "sector/notes.h"
#include "sector/record_file.h"
#include "sector/sector_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {
void Touch(const std::string& path, const std::string& content = "x") { std::ofstream(path) << content; }

// Appends one system of `planets` planets around one star, as the generator does.
void AppendSystem(const std::string& base, int planets) {
    SectorAppender out(base);
    out.begin();
    SystemRecord s;
    // Taken before the append, so it is the index the system record will get, and the planets
    // below can refer to it.
    const int64_t id = out.sun.count();
    s.star_count = 1;
    s.star_type = {5, 0, 0};
    s.first_planet = {static_cast<int32_t>(out.pln.count()), 0, 0};
    // The two unused stars point just past the planets of the first one. With 3 planets already on
    // file and 2 added, the entries are 3, 5 and 5.
    s.first_planet[1] = s.first_planet[2] = s.first_planet[0] + planets;
    s.planet_count = {static_cast<uint8_t>(planets), 0, 0};
    for (int i = 0; i < planets; ++i) {
        PlanetRecord p;
        p.system_id = static_cast<int32_t>(id);
        out.pln.append(p);
    }
    out.sun.append(s);
    out.commit();
    out.close();
}
}  // namespace

TEST(SectorFiles, NewSectorThenAppend) {
    TempDir dir;
    const std::string base = dir.file("orion");
    StartSector(base, "Orion arm");
    AppendSystem(base, 3);
    EXPECT_EQ(fs::file_size(base + ".sun"), 196u);
    // Three planet records of 84 bytes each.
    EXPECT_EQ(fs::file_size(base + ".pln"), 252u);
    EXPECT_EQ(fs::file_size(base + ".nam"), 60u);
    for (const char* e : {".col", ".con", ".emp", ".cmt", ".mon", ".aln"}) EXPECT_EQ(fs::file_size(base + e), 0u) << e;
    auto header = ReadSectorHeader(base);
    // Stops the test here if there is no header, because the next lines dereference it.
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format_version, 8);
    EXPECT_EQ(header->sector_name, "Orion arm");

    EnsureSectorForAppend(base, "ignored");
    AppendSystem(base, 2);
    RecordFile<SystemRecord> sun(base + ".sun", RecordFile<SystemRecord>::Mode::Read);
    ASSERT_EQ(sun.count(), 2);
    // The first system took planets 0 to 2, so the second one starts at 3 and its last planet is
    // number 4.
    EXPECT_EQ(sun.read(1)->first_planet[0], 3);
    EXPECT_EQ(sun.read(0)->planet_count[1], 0);
    // Index 2 equals the count, so it is one past the end and gives an empty result instead of
    // throwing.
    EXPECT_FALSE(sun.read(2));
    EXPECT_EQ(ReadSectorHeader(base)->sector_name, "Orion arm");  // appending keeps the header
    RecordFile<PlanetRecord> pln(base + ".pln", RecordFile<PlanetRecord>::Mode::Read);
    EXPECT_EQ(pln.read(4)->system_id, 1);
}

TEST(SectorFiles, StartRemovesCompanionsOfThatBaseOnly) {
    TempDir dir;
    const std::string base = dir.file("s");
    // "s2.aln1" begins with the same letter as the base "s", so removal by bare name prefix would
    // wrongly take it.
    for (const char* f : {"s.csv", "s_RP.csv", "s.aln1", "t.csv", "s2.aln1"}) Touch(dir.file(f));
    StartSector(base, "x");
    EXPECT_FALSE(fs::exists(dir.file("s.csv")));
    EXPECT_FALSE(fs::exists(dir.file("s_RP.csv")));
    EXPECT_FALSE(fs::exists(dir.file("s.aln1")));
    EXPECT_TRUE(fs::exists(dir.file("t.csv")));
    EXPECT_TRUE(fs::exists(dir.file("s2.aln1")));
}

TEST(SectorFiles, AppendCreatesMissingFilesAndLeavesOthersAlone) {
    TempDir dir;
    const std::string fresh = dir.file("fresh");
    EnsureSectorForAppend(fresh, "New one");
    EXPECT_EQ(ReadSectorHeader(fresh)->sector_name, "New one");
    for (const char* e : {".sun", ".pln", ".mon", ".aln", ".col", ".con", ".emp", ".cmt"}) EXPECT_TRUE(fs::exists(fresh + e)) << e;

    const std::string partial = dir.file("partial");
    // Exactly one system record long, so an unchanged size shows that the existing file was
    // neither emptied nor extended.
    Touch(partial + ".sun", std::string(196, 'a'));
    EnsureSectorForAppend(partial, "P");
    EXPECT_EQ(fs::file_size(partial + ".sun"), 196u);
    EXPECT_TRUE(fs::exists(partial + ".emp"));
    EXPECT_EQ(ReadSectorHeader(partial)->sector_name, "P");
}

TEST(RecordFiles, DamagedFileIgnoresThePartialRecordAndRollbackDropsAUnit) {
    TempDir dir;
    const std::string path = dir.file("d.pln");
    // 178 bytes: two whole records of 84 and 10 bytes left over. The next append starts at 168,
    // not 178, and the file ends at 252.
    Touch(path, std::string(84 * 2 + 10, '\0'));
    {
        RecordFile<PlanetRecord> f(path, RecordFile<PlanetRecord>::Mode::ReadWrite);
        EXPECT_EQ(f.count(), 2);
        EXPECT_TRUE(f.read(1));
        EXPECT_FALSE(f.read(2));
        EXPECT_FALSE(f.read(-1));
        PlanetRecord p;
        p.system_id = 5;
        EXPECT_EQ(f.append(p), 2);  // lands on a record boundary, over the partial bytes
        f.close();
    }
    EXPECT_EQ(fs::file_size(path), 84u * 3);
    EXPECT_EQ(RecordCount(path, 84), 3);
    // A missing file counts as zero records, not as an error.
    EXPECT_EQ(RecordCount(dir.file("missing"), 84), 0);

    const std::string base = dir.file("r");
    StartSector(base, "r");
    AppendSystem(base, 2);
    {
        SectorAppender out(base);
        out.begin();
        // One planet and one moon are added without a system and then rolled back, so the counts
        // below must be those of the system committed earlier.
        out.pln.append(PlanetRecord{});
        out.mon.append(MoonRecord{});
        out.rollback();
        out.close();
    }
    EXPECT_EQ(CountRecords(base).planets, 2);
    EXPECT_EQ(CountRecords(base).moons, 0);
    EXPECT_EQ(CountRecords(base).systems, 1);
}

TEST(RecordFiles, AFlushCutShortByAFullDiskLeavesNoPartOfItBehind) {
    TempDir dir;
    const std::string base = dir.file("full");
    StartSector(base, "full");
    AppendSystem(base, 2);
    // Two planets, 168 bytes. The limit is therefore 252, while three more planets would need 420.
    const auto before = fs::file_size(base + ".pln");
    // Room for one more planet of the three: the write stops part-way.
    EXPECT_TRUE(FailsWithIoErrorUnderFileSizeLimit(before + 84, [&] {
        SectorAppender out(base);
        out.begin();
        for (int i = 0; i < 3; ++i) out.pln.append(PlanetRecord{});
        out.sun.append(SystemRecord{});
        out.commit();
        out.close();
    }));
    // Even the one new record that had room is gone again.
    EXPECT_EQ(fs::file_size(base + ".pln"), before);
    EXPECT_EQ(CountRecords(base).systems, 1);
}

TEST(RecordFiles, OpeningAMissingFileIsAnIoError) {
    TempDir dir;
    RecordFile<SystemRecord> f;
    EXPECT_THROW(f.open(dir.file("nope.sun"), RecordFile<SystemRecord>::Mode::Read), IoError);
    EXPECT_THROW(StartSector(dir.file("no/such/dir/base"), "x"), IoError);
    // Reading a whole file treats a missing one as empty, while opening it explicitly throws.
    EXPECT_TRUE(ReadAll<SystemRecord>(dir.file("nope.sun")).empty());
}

TEST(Notes, CrLfOnDiskBothEndingsRead) {
    TempDir dir;
    const std::string path = dir.file("n.cmt");
    WriteNotes(path, {"first", "zweite Zeile é"});
    std::ifstream in(path, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last note ends with CR LF too, so an append can start directly on a new line.
    EXPECT_EQ(raw, "first\r\nzweite Zeile é\r\n");
    AppendNotes(path, {"third"});
    EXPECT_EQ(ReadNotes(path), (std::vector<std::string>{"first", "zweite Zeile é", "third"}));
    // The byte E9 followed by "t" is not valid UTF-8, so that line is taken as Windows-1252. It
    // also has no line ending and must still be read.
    Touch(path, "a\nb\r\n\xE9t\xE9");  // LF endings and an old Windows-1252 line
    EXPECT_EQ(ReadNotes(path), (std::vector<std::string>{"a", "b", "été"}));
    EXPECT_TRUE(ReadNotes(dir.file("missing.cmt")).empty());
}

TEST(Notes, AFailedSaveKeepsTheOldNotesAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("n.cmt");
    WriteNotes(path, {"keep me"});
    // Four bytes hold neither "new notes" nor "more", so both saves fail in the middle of writing.
    EXPECT_TRUE(FailsWithIoErrorUnderFileSizeLimit(4, [&] { WriteNotes(path, {"new notes"}); }));
    EXPECT_TRUE(FailsWithIoErrorUnderFileSizeLimit(4, [&] { AppendNotes(path, {"more"}); }));
    EXPECT_EQ(ReadNotes(path), (std::vector<std::string>{"keep me"}));
    // The notes themselves are the one entry left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Notes, APipeInPlaceOfTheNotesNeverBlocks) {
    TempDir dir;
    const std::string path = dir.file("p.cmt");
    // Opening a pipe for reading normally waits for a writer. None ever comes here, so a plain
    // open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_THROW(ReadNotes(path), IoError);
    EXPECT_THROW(AppendNotes(path, {"x"}), IoError);
    EXPECT_TRUE(ReadNotes(dir.file("missing.cmt")).empty());
}
