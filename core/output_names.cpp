#include "core/output_names.h"

namespace brimvale {

namespace {

constexpr std::string_view kImageEnding = ".nes";

}  // namespace

std::string withSuffixForEnding(std::string_view name, std::string_view suffix) {
    const std::size_t dot = name.rfind('.');
    std::string path(dot == std::string_view::npos ? name : name.substr(0, dot));
    path += suffix;
    return path;
}

std::string outputPathFor(std::string_view fileName, std::int64_t seed, std::string_view flags) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) about a
    // string sum that starts from a literal.
    std::string suffix(1, '_');
    suffix += std::to_string(seed);
    suffix += '_';
    suffix += flags;
    suffix += kImageEnding;
    return withSuffixForEnding(fileName, suffix);
}

std::string companionPathFor(std::string_view outputPath, std::string_view ending) {
    if (outputPath.ends_with(kImageEnding)) {
        return withSuffixForEnding(outputPath, ending);
    }
    std::string path(outputPath);
    path += ending;
    return path;
}

}  // namespace brimvale
