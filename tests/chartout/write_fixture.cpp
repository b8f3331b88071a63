// Writes the test fixture sector for the script checks: chartout-fixture BASE
#include <cstdio>

#include "common/std_streams.h"
#include "tests/chartout/fixture.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    if (argc != 2) {
        std::fprintf(stderr, "usage: chartout-fixture BASE\n");
        return 2;
    }
    WriteFixture(argv[1]);
    return 0;
}
