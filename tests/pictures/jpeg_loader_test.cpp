/*
 * Checks LoadJpeg from both sides: the pictures listed in AllPictureFiles must decode at their
 * listed size and show more than a dark sky, and damaged input must be refused with an IoError.
 * The damage tests share a fixture that reads one good picture into memory and gives each test its
 * own temporary folder. A test derives broken bytes from that picture, writes them there and hands
 * the path to expectRefused, which checks both the path and the wording of the error. The good
 * pictures are only read, never changed.
 */
#include "pictures/jpeg_loader.h"
#include "pictures/picture_names.h"
#include "common/errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path PicturesDir = PICTURES_DIR;

// A file that can't be opened gives an empty vector and no error, so callers must check the size.
// Binary mode keeps the bytes free of newline translation.
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DamagedJpeg : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so differently named tests of this fixture can run
        // side by side without deleting each other's files.
        dir_ = fs::temp_directory_path() /
               ("picture_tests_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
        good_ = ReadBytes(PicturesDir / "garden.jpg");
        // The tests below slice this buffer at fixed offsets (600 from the start, 40 from the
        // end), which needs a picture longer than that. A fatal failure here keeps the test body
        // from running.
        ASSERT_GT(good_.size(), 1000u);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::vector<char>& bytes) {
        const fs::path path = dir_ / name;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // The loader must refuse the file with an IoError naming it, never crash or return a picture.
    void expectRefused(const std::string& path, const std::string& reasonPart) {
        // Only IoError is caught. Another exception type escapes and googletest reports it as a
        // failure, so the type of the error is tested too.
        try {
            const QImage image = LoadJpeg(path);
            ADD_FAILURE() << path << " decoded to " << image.width() << "x" << image.height();
        } catch (const IoError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_NE(std::string(e.what()).find(reasonPart), std::string::npos) << e.what();
        }
    }

    fs::path dir_;
    std::vector<char> good_;
};

}  // namespace

TEST(PictureFiles, EveryPictureDecodesAtItsSize) {
    for (const PictureFile& file : AllPictureFiles) {
        const fs::path path = PicturesDir / std::string(file.name);
        SCOPED_TRACE(path.string());
        const QImage image = LoadJpeg(path.string());
        EXPECT_EQ(image.width(), file.width);
        EXPECT_EQ(image.height(), file.height);
    }
}

TEST(PictureFiles, EveryPictureShowsSomethingBesidesStars) {
    // A renderer fault tends to leave a body black over the starfield; only the empty sky
    // may be that dark: its stars light under one pixel in a hundred.
    for (const PictureFile& file : AllPictureFiles) {
        // This is the empty sky, which would fail the limit below.
        if (file.name == "blank.jpg") continue;
        const QImage image = LoadJpeg((PicturesDir / std::string(file.name)).string());
        int lit = 0;
        // Each comparison adds 0 or 1. qGray weighs the three colours into 0 to 255, and a pixel
        // counts as lit from 51 up.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) lit += qGray(image.pixel(x, y)) > 50;
        const double share = static_cast<double>(lit) / (image.width() * image.height());
        // The limit is twice what stars alone may light: a picture of 100 x 100 pixels needs at
        // least 201 lit ones.
        EXPECT_GT(share, 0.02) << file.name;
    }
}

TEST_F(DamagedJpeg, MissingFileNamesTheSystemReason) {
    // The expected words are the operating system's own text for a missing file, so they depend on
    // the platform.
    expectRefused((dir_ / "nowhere.jpg").string(), "No such file");
}

TEST_F(DamagedJpeg, EmptyFile) { expectRefused(write("empty.jpg", {}), "empty"); }

// The path exists but holds no readable bytes, so the refusal must come from the reading step and
// not from the decoder.
TEST_F(DamagedJpeg, DirectoryInsteadOfFile) { expectRefused(dir_.string(), "Cannot read picture"); }

TEST_F(DamagedJpeg, GarbageAndCutFiles) {
    const std::vector<char> garbage(4000, '\x5a');
    // The first two bytes of a JPEG are its start-of-image marker, so this input passes a check of
    // the signature and fails only afterwards.
    std::vector<char> headerThenGarbage(good_.begin(), good_.begin() + 2);
    headerThenGarbage.insert(headerThenGarbage.end(), 500, '\x01');
    const struct {
        const char* name;
        std::vector<char> bytes;
    } cases[] = {
        {"garbage.jpg", garbage},
        {"start_marker_then_garbage.jpg", headerThenGarbage},
        {"two_bytes.jpg", std::vector<char>(good_.begin(), good_.begin() + 2)},
        {"header_only.jpg", std::vector<char>(good_.begin(), good_.begin() + 600)},
        {"half.jpg", std::vector<char>(good_.begin(), good_.begin() + static_cast<long>(good_.size() / 2))},
        {"missing_end.jpg", std::vector<char>(good_.begin(), good_.end() - 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(write(c.name, c.bytes), "Cannot decode picture");
    }
}

TEST_F(DamagedJpeg, HugeDeclaredSizeIsRefusedBeforeAllocating) {
    // Rewrite the frame header to claim 65000 x 65000 pixels (about 12 GB of RGB).
    std::vector<char> bytes = good_;
    bool patched = false;
    // Looks for the first baseline (0xC0) or progressive (0xC2) frame header. The bound leaves
    // room for the bytes up to i + 8 that are overwritten.
    for (size_t i = 0; i + 8 < bytes.size(); ++i) {
        // char may be signed, in which case a 0xFF byte would compare as -1 and never match.
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && (b == 0xC0 || b == 0xC2)) {
            // After the two marker bytes come two of length and one of precision, so the height
            // sits at i + 5 and i + 6 and the width at i + 7 and i + 8, high byte first: 0xFDE8 =
            // 253 * 256 + 232 = 65000.
            bytes[i + 5] = bytes[i + 7] = static_cast<char>(0xFD);
            bytes[i + 6] = bytes[i + 8] = static_cast<char>(0xE8);
            patched = true;
            break;
        }
    }
    // Without a patched header the file would still be the good picture, and the refusal below
    // would fail for a misleading reason.
    ASSERT_TRUE(patched);
    expectRefused(write("huge.jpg", bytes), "too large");
}

TEST_F(DamagedJpeg, CorruptScanDataIsAnError) {
    // Flip bytes in the middle of the compressed data: libjpeg only warns about this.
    std::vector<char> bytes = good_;
    // SetUp's minimum of 1000 bytes keeps these 64 inside the buffer. The headers stay whole, so
    // the loader has to turn a decoder warning into an error to pass.
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] = static_cast<char>(0xFF);
    expectRefused(write("corrupt.jpg", bytes), "Cannot decode picture");
}
