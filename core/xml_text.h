#pragma once

#include <string>
#include <string_view>

namespace brimvale {

// Text made safe inside XML or HTML, in an element or a quoted attribute:
// & < > " and ' become character references.
std::string escapeXml(std::string_view text);

}  // namespace brimvale
