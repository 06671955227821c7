#pragma once

namespace brimvale {

// The blanks the seed, path and flags texts may carry around their values:
// space, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace brimvale
