#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimvale::test_support {

// A stored (uncompressed) zip archive with one member, game.nes, as a
// player's download would be before unzipping.
std::vector<std::uint8_t> zipHolding(const std::vector<std::uint8_t>& content);

// An image the generation refuses, with a piece of the reason it gives.
struct BadImage {
    std::string name;  // a short file-name-friendly label
    std::vector<std::uint8_t> bytes;
    std::string saying;
};

// The refused images of the bad-input table, built from fixture image 1.
std::vector<BadImage> badImages();

}  // namespace brimvale::test_support
