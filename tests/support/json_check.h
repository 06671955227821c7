#pragma once

#include <string_view>

namespace brimvale::test_support {

// Whether text is exactly one well-formed JSON value (RFC 8259), with
// nothing but white space around it.
bool isWellFormedJson(std::string_view text);

}  // namespace brimvale::test_support
