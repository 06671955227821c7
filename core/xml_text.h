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

// The text of an element or attribute value in the form escapeXml(text,
// true) writes: the five named references and numeric ones (&#39; &#x27;)
// decoded, every other byte kept as it is. Nothing for any other form: a
// & < > " or ' of its own, a control character (below 0x20, and 0x7F),
// another reference, or one that names no character (&#0;, a surrogate, a
// number past U+10FFFF, which is never cut down to a smaller one).
std::optional<std::string> unescapeXml(std::string_view text);

}  // namespace brimvale
