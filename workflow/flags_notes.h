#pragma once

#include <string>

#include "workflow/flags_code.h"

namespace brimvale {

// The notes the flags box gives beside itself. Each is empty when there is
// nothing to say.

// No switch ticked: a generation changes next to nothing.
std::string noOptionNote(const FlagsCode& code);
std::string noOptionNote(const GameOptions& options);

// A typed flags text that is not exactly the code the flags box shows after
// decoding it (shown: the box's text then): says, with the text made
// visible, which code it was read as and why, so that nobody races the wrong
// game. Empty when the text is that code.
std::string readAsNote(const std::string& typed, const std::string& shown);

// What every front end says of such a text: the note, and the code most
// likely meant when that is not the code shown (the window and the page
// offer it in one click, the command line names the option that gives it).
struct FlagsAdvice {
    std::string note;      // empty: nothing to say
    std::string intended;  // empty: the code shown is the one meant

    bool operator==(const FlagsAdvice&) const = default;
};
FlagsAdvice flagsAdvice(const std::string& typed, const std::string& shown);

}  // namespace brimvale
