#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

// Where the page is served, as the build names it (BRIMVALE_PAGE_URL);
// empty when the build names no address.
std::string_view pageAddress();

// The settings one link carries: the seed and flags as text, the music
// switch and the colour's list position.
struct SharedSettings {
    std::string seed;
    std::string flags;
    bool music = false;
    int colour = 0;
};

// What the command line and the window write before a game's link, as the
// page labels its link box.
inline constexpr std::string_view kShareLinkLabel = "Link to these settings: ";

// The link that opens the page at pageAddress with these settings filled in:
// pageAddress?seed=S&flags=F&music=0|1&colour=N, each value percent-encoded.
std::string shareLink(std::string_view pageAddress, const SharedSettings& settings);

// What a link's query (with or without its "?") asks for: each setting it
// names with a usable value, and for each unusable one a note saying it was
// ignored. Unknown keys are left alone.
struct ReadLink {
    std::optional<std::string> seed;
    std::optional<std::string> flags;
    std::optional<bool> music;
    std::optional<int> colour;
    std::vector<std::string> notes;
};
ReadLink readShareQuery(std::string_view query);

}  // namespace brimvale
