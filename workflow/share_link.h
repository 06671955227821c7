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

// Why no link is made of these settings: a seed or flags text that would
// not generate, or flags that are not exactly a code (the link would be read
// as another game). Empty when the link can be made.
std::string shareLinkProblem(const SharedSettings& settings);

// What a link's query (with or without its "?") asks for: each setting it
// names with a usable value, and for each unusable one a note saying why it
// was left out. Flags are the code they are read as; a text that is not
// exactly that code comes with a note showing both and the code it most
// likely meant. Unknown keys are left alone.
struct ReadLink {
    std::optional<std::string> seed;
    std::optional<std::string> flags;
    std::optional<bool> music;
    std::optional<int> colour;
    std::string seedNote;            // why the link's seed was left out
    std::string flagsNote;           // the flags text read as another code
    std::string intendedFlags;       // with flagsNote: the code most likely meant
    std::vector<std::string> notes;  // the other values left out
};
ReadLink readShareQuery(std::string_view query);

}  // namespace brimvale
