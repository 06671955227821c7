#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_options.h"
#include "workflow/flags_notes.h"

namespace brimvale {

// Where the page is served, as the build names it (BRIMVALE_PAGE_URL);
// empty when the build names no address.
std::string_view pageAddress();

// What the command line and the window write before a game's link, as the
// page labels its link box.
inline constexpr std::string_view kShareLinkLabel = "Link to these settings: ";

// The link that opens the page at pageAddress with a game's settings filled
// in, the generator's version and the game's hash beside them:
// pageAddress?seed=S&flags=F&music=0|1&colour=N&version=V&hash=H, each value
// percent-encoded, the seed as its number.
std::string shareLink(std::string_view pageAddress, const GameSettings& settings);

// Why no link is made of these settings: a seed or flags text that would
// not generate, or flags that are not exactly a code (the link would be read
// as another game). Empty when the link can be made.
std::string shareLinkProblem(const GameSettings& settings);

// What a link's query (with or without its "?") asks for: each setting it
// names with a usable value, and for each unusable one a note saying why it
// was left out. Flags are the code they are read as; a text that is not
// exactly that code comes with a note showing both and the code it most
// likely meant. Keys are read in any letter case, and a key given twice
// counts the first time: either is said in a note, never chosen silently.
// A link made for another generator version, a link without one (made
// before links carried it) and a hash this version does not give the seed
// and flags are each said in a note too. Unknown keys are left alone.
struct LinkReading {
    GameSettings settings;  // the parts named; the others at their defaults
    NamedParts named;
    std::optional<int> generator;    // the generator version the link was made for
    std::string seedNote;            // why the link's seed was left out
    FlagsAdvice flagsAdvice;         // the flags text read as another code
    std::vector<std::string> notes;  // the other values left out, and what the link's version and hash say
};
LinkReading readShareQuery(std::string_view query);

// The notes of a link that does not say it was made for this generator.
inline constexpr std::string_view kLinkWithoutVersion =
    "This link names no generator version: it was made before links carried one, and a later version may "
    "make another game of its settings. Before a race, compare the hash with whoever sent it, or ask them "
    "for the patch.";
std::string linkOfOtherVersionNote(int generator);
std::string linkHashNote(std::string_view linkHash, std::string_view hash);

}  // namespace brimvale
