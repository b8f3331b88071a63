// The bytes a fixed seed, size and density generate. A change to generation must change these
// sums deliberately and say so in its commit message; a restructuring must leave them alone.
#ifdef VANDOR_CLI
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <cstdlib>
#include <fstream>

#include "sector_check.h"

using namespace testing_support;

TEST(Golden, Seed7Size30Density60GivesKnownFiles) {
    TempDir dir;
    const std::string ini = (dir.path() / "vandor.ini").string();
    std::ofstream(ini).put('\n');  // default probability weights
    const std::string command = std::string(VANDOR_CLI) + " --seed 7 --size 30 --density 60 --max-spatial-age 40" +
                                " --quiet --ini " + ini + " " + dir.base("s");
    ASSERT_EQ(std::system(command.c_str()), 0);

    constexpr const char* kEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    const std::pair<const char*, const char*> want[] = {
        {".sun", "1148753965a35d059c6a8bcba638c73611e139229e6ee382f3f1ade793b4da5c"},
        {".pln", "38c8678d494768b8b293144b80533df7363daa54b1b9cf5c2e893d977d341328"},
        {".mon", "6937b6dcb9117235127bdff76e7a6cebf933d715d4a238c77f65a2744d600e9c"},
        {".aln", "1d55b63a8dca2754467c30ad731c78c5edc7abf163a8fd06175ef9ccef728e84"},
        {".nam", "e4a7e4b5619bb950f403f18e8b0b3089e4e78a3c294de6d26b8dd26f48b17aa1"},
        {".col", kEmpty}, {".con", kEmpty}, {".emp", kEmpty}, {".cmt", kEmpty},
    };
    for (const auto& [extension, sum] : want) {
        QFile file(QString::fromStdString(dir.base("s") + extension));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << extension;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        ASSERT_TRUE(hash.addData(&file)) << extension;
        EXPECT_EQ(hash.result().toHex().toStdString(), sum) << extension;
    }
}
#endif
