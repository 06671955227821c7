#pragma once

#include <string>

#include "ui/flags_code.h"

namespace brimvale {

// The notes the flags box gives beside itself. Each is empty when there is
// nothing to say.

// No switch ticked: a generation changes next to nothing.
std::string noOptionNote(const FlagsCode& code);

// The typed text was decoded as another code (lower case, or letters the
// code does not use): says which, so that nobody races the wrong game.
std::string readAsNote(const std::string& typed, const std::string& read);

}  // namespace brimvale
