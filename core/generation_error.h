#pragma once

#include <stdexcept>
#include <string>

namespace brimvale {

// A fault that ends one generation with a reason the player can be shown:
// an access outside the image, an image whose tables are not the game's,
// a shuffle that cannot be satisfied. generateGame catches it and returns
// the empty text; nothing else ever throws it past the generator.
class GenerationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace brimvale
