// Writes one synthetic game-shaped image to a file, for measuring the
// programs from the shell (bench/cli_cost.sh) without a real cartridge.
//
//   brimvale_write_fixture OUTPUT.nes [FIXTURE_SEED]
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "support/synthetic_image.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: brimvale_write_fixture OUTPUT.nes [FIXTURE_SEED]\n";
        return 2;
    }
    const auto fixture = argc == 3 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1u;
    const auto image = brimvale::test_support::buildSyntheticImage(fixture);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
