#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// Text made safe inside XML or HTML, in an element or a quoted attribute:
// & < > " and ' become character references; with controlsToo, so do the
// control characters (below 0x20, and 0x7F), which a reader would otherwise
// drop or change (a line end read as another).
std::string escapeXml(std::string_view text, bool controlsToo = false);

// The text of an element or attribute value as XML reads it: the five named
// references and numeric ones (&#39; &#x27;) decoded, the rest kept as it
// is; nothing when it holds a "<" or a reference that is not one of those
// (which an XML reader would refuse too).
std::optional<std::string> unescapeXml(std::string_view text);

}  // namespace brimvale
