// Writes the test sector for the script checks: locatrix-fixture BASE
#include <cstdio>

#include "tests/locatrix/fixture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: locatrix-fixture BASE\n");
        return 2;
    }
    fixture::Write(argv[1]);
    return 0;
}
