// Seed and path parsing: parseSeed accepts exactly the digit strings (blanks
// around them trimmed) whose value fits a signed 64-bit seed, and gives their
// value; checkInputPath and outputPathFor follow the name rules for any text,
// and an accepted path with an accepted flags text names an output in the
// input's own folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "fuzz_check.h"
#include "generator/brimvale_generator.h"
#include "workflow/blank_text.h"
#include "workflow/input_checks.h"

namespace {

// The seed rule written out the slow way: trim, digits only, value by
// 128-bit arithmetic.
void checkSeed(const std::string& text) {
    const auto parsed = brimvale::parseSeed(text);
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && brimvale::isBlank(text[begin])) ++begin;
    while (end > begin && brimvale::isBlank(text[end - 1])) --end;
    const std::string trimmed = text.substr(begin, end - begin);

    bool digitsOnly = !trimmed.empty();
    unsigned __int128 value = 0;
    bool overflow = false;
    for (const char c : trimmed) {
        if (c < '0' || c > '9') {
            digitsOnly = false;
            break;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > std::numeric_limits<std::int64_t>::max()) {
            overflow = true;
            value = 0;  // keeps the product small; the answer is already known
        }
    }
    using brimvale::SeedProblem;
    if (trimmed.empty()) {
        FUZZ_CHECK(!parsed.value && parsed.problem == SeedProblem::empty);
    } else if (!digitsOnly) {
        FUZZ_CHECK(!parsed.value && parsed.problem == SeedProblem::notDigits);
    } else if (overflow) {
        FUZZ_CHECK(!parsed.value && parsed.problem == SeedProblem::tooLarge);
    } else {
        FUZZ_CHECK(parsed.value && parsed.problem == SeedProblem::none);
        FUZZ_CHECK(static_cast<unsigned __int128>(*parsed.value) == value);
        FUZZ_CHECK(*parsed.value >= 0);
        // The decimal text of the value is the digits without leading zeros.
        const std::size_t firstDigit = trimmed.find_first_not_of('0');
        FUZZ_CHECK(brimvale::toString(*parsed.value) ==
                   (firstDigit == std::string::npos ? "0" : trimmed.substr(firstDigit)));
    }
}

void checkPath(const std::string& path, std::int64_t seed, const std::string& flags) {
    using brimvale::PathProblem;
    const PathProblem problem = brimvale::checkInputPath(path);
    if (path.size() < 4) {
        FUZZ_CHECK(problem == PathProblem::noFile);
    } else if (path.substr(path.size() - 4) != ".nes") {
        FUZZ_CHECK(problem == PathProblem::notNesFile);
    } else {
        FUZZ_CHECK(problem == PathProblem::none);
    }
    FUZZ_CHECK(brimvale::pathMessage(problem).empty() == (problem == PathProblem::none));

    const std::string out = brimvale::outputPathFor(path, seed, flags);
    const std::string tail = "_" + brimvale::toString(seed) + "_" + flags + ".nes";
    FUZZ_CHECK(out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0);
    const std::string head = out.substr(0, out.size() - tail.size());
    const std::size_t dot = path.rfind('.');
    FUZZ_CHECK(head == (dot == std::string::npos ? path : path.substr(0, dot)));
    if (problem == PathProblem::none) {
        FUZZ_CHECK(out != path);  // an accepted input is never its own output
        // With a flags text the front ends accept, the output lies in the
        // input's own folder.
        if (brimvale::isUsableFlagsText(flags)) {
            FUZZ_CHECK(std::filesystem::path(out).parent_path() == std::filesystem::path(path).parent_path());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkSeed(text);

    // The same bytes as a path, split at the first 0x01 into path and flags,
    // with a seed from the first eight bytes.
    std::int64_t seed = 0;
    for (std::size_t i = 0; i < 8 && i < size; ++i) {
        seed = static_cast<std::int64_t>(static_cast<std::uint64_t>(seed) | std::uint64_t{data[i]} << (8 * i));
    }
    const std::size_t split = text.find('\x01');
    const std::string path = text.substr(0, split);
    const std::string flags = split == std::string::npos ? std::string() : text.substr(split + 1);
    checkPath(path, seed, flags);
    checkPath(path + ".nes", seed, flags);
    return 0;
}
