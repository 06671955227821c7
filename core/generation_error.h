#pragma once

#include <stdexcept>
#include <string>

namespace brimvale {

// What ended a generation, so that each front end can choose its words
// without reading the reason's text.
enum class ErrorKind {
    imageRefused,  // the input is not an image the steps can work on
    fileSystem,    // the input could not be read or the output not written
    internal,      // a fault of the program itself
};

// A fault that ends one generation with a reason the player can be shown:
// an access outside the image, an image whose tables are not the game's,
// a shuffle that cannot be satisfied. generateGame catches it and returns
// the empty text; nothing else ever throws it past the generator.
class GenerationError : public std::runtime_error {
public:
    // Most faults come from an image that is not laid out as the game.
    explicit GenerationError(const std::string& reason, ErrorKind kind = ErrorKind::imageRefused)
        : std::runtime_error(reason), kind_(kind) {}
    explicit GenerationError(const char* reason, ErrorKind kind = ErrorKind::imageRefused)
        : std::runtime_error(reason), kind_(kind) {}

    ErrorKind kind() const { return kind_; }

private:
    ErrorKind kind_;
};

}  // namespace brimvale
