// The settings file reader: any content at all gives some settings, and what
// a save writes reads back as it was saved.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "workflow/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const brimvale::SettingsFile read = brimvale::parseSettings(content);
    // Reading never invents text: path and flags are pieces of the content.
    FUZZ_CHECK(content.find(read.path) != std::string_view::npos);
    FUZZ_CHECK(content.find(read.game.flags) != std::string_view::npos);
    FUZZ_CHECK(read.path.find('\n') == std::string::npos && read.game.flags.find('\n') == std::string::npos);

    // What a save writes reads back the same, for any path and flags text a
    // box can hold on one line (a line end inside, or a carriage return at
    // its end, cannot survive a text file).
    brimvale::SettingsFile saved;
    const std::size_t split = content.find('\x01');
    saved.path = std::string(content.substr(0, split));
    saved.game.flags = split == std::string_view::npos ? std::string() : std::string(content.substr(split + 1));
    saved.game.music = size > 0 && (data[0] & 1) != 0;
    saved.spoiler = size > 0 && (data[0] & 2) != 0;
    std::erase(saved.path, '\n');
    std::erase(saved.game.flags, '\n');
    while (!saved.path.empty() && saved.path.back() == '\r') saved.path.pop_back();
    while (!saved.game.flags.empty() && saved.game.flags.back() == '\r') saved.game.flags.pop_back();
    FUZZ_CHECK(brimvale::parseSettings(brimvale::formatSettings(saved)) == saved);

    // A file cut anywhere reads as what it still holds, never more.
    const std::string text = brimvale::formatSettings(saved);
    const brimvale::SettingsFile cut =
        brimvale::parseSettings(std::string_view(text).substr(0, size % (text.size() + 1)));
    FUZZ_CHECK(saved.path.compare(0, cut.path.size(), cut.path) == 0);
    FUZZ_CHECK(saved.game.flags.compare(0, cut.game.flags.size(), cut.game.flags) == 0);
    FUZZ_CHECK(!cut.game.music || saved.game.music);
    FUZZ_CHECK(!cut.spoiler || saved.spoiler);
    return 0;
}
