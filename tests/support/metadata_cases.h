#pragma once

// Patch metadata that a reader could take in more than one way, with the one
// verdict every build gives: the native tests read each text, and the
// fixture writer puts each on a patch of the same game so that the browser
// module's tests check that the page applies it with the verdict and the
// check text the native build gives.
//
// Every text names seed 42 with flags CX0UN, no music and colour 0: the
// settings of metadataGame, so that a text read as written is verified and
// one refused is not.

#include <array>
#include <cstdint>
#include <string_view>

namespace brimvale::test_support {

using namespace std::string_view_literals;

struct MetadataGame {
    std::uint32_t fixtureSeed;
    std::int64_t seed;
    const char* flags;
};
inline constexpr MetadataGame kMetadataGame{2, 42, "CX0UN"};

struct MetadataCase {
    const char* what;
    std::string_view metadata;  // may hold a NUL
    bool read;                  // names the game's settings, so that the patch is verified
};

#define BRIMVALE_OURS "<patch program=\"Brimvale Randomizer\" version=\"" BRIMVALE_VERSION "\">"
#define BRIMVALE_DECLARED "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" BRIMVALE_OURS
#define BRIMVALE_REST "<music>0</music><colour>0</colour>"
#define BRIMVALE_WRITTEN                                                                          \
    BRIMVALE_DECLARED                                                                             \
        "\n  <seed>42</seed>\n  <flags>CX0UN</flags>\n  <music>0</music>\n  <colour>0</colour>\n" \
        "</patch>\n"

inline constexpr std::array<MetadataCase, 22> kMetadataCases{{
    {"as written", BRIMVALE_WRITTEN, true},
    {"without the declaration or blanks", BRIMVALE_OURS "<seed>42</seed><flags>CX0UN</flags>" BRIMVALE_REST "</patch>",
     true},
    {"elements in another order, one another version adds",
     BRIMVALE_OURS "<colour>0</colour><generator>7</generator><music>0</music><flags>CX0UN</flags><seed>42</seed>"
                   "</patch>",
     true},
    {"a character reference", BRIMVALE_OURS "<seed>42</seed><flags>&#67;&#x58;0UN</flags>" BRIMVALE_REST "</patch>",
     true},
    {"a tab in an attribute",
     "<patch program=\"Brimvale\tRandomizer\" version=\"" BRIMVALE_VERSION
     "\"><seed>42</seed><flags>CX0UN</flags>" BRIMVALE_REST "</patch>",
     false},
    {"a line end in an attribute",
     "<patch program=\"Brimvale\r\nRandomizer\" version=\"" BRIMVALE_VERSION
     "\"><seed>42</seed><flags>CX0UN</flags>" BRIMVALE_REST "</patch>",
     false},
    {"single-quoted attributes",
     "<patch program='Brimvale Randomizer' version='" BRIMVALE_VERSION
     "'><seed>42</seed><flags>CX0UN</flags>" BRIMVALE_REST "</patch>",
     false},
    {"a comment inside the seed", BRIMVALE_OURS "<seed>4<!-- -->2</seed><flags>CX0UN</flags>" BRIMVALE_REST "</patch>",
     false},
    {"a CDATA section inside the seed",
     BRIMVALE_OURS "<seed><![CDATA[42]]></seed><flags>CX0UN</flags>" BRIMVALE_REST "</patch>", false},
    {"a byte order mark", "\xEF\xBB\xBF" BRIMVALE_WRITTEN, false},
    {"a trailing NUL", BRIMVALE_WRITTEN "\0"sv, false},
    {"a second root element", BRIMVALE_WRITTEN "<patch/>", false},
    {"a blank in the end tag", BRIMVALE_OURS "<seed>42</seed><flags>CX0UN</flags>" BRIMVALE_REST "</patch >", false},
    {"a blank in an element's tag", BRIMVALE_OURS "<seed >42</seed><flags>CX0UN</flags>" BRIMVALE_REST "</patch>",
     false},
    {"an element name starting with a digit",
     BRIMVALE_OURS "<seed>42</seed><flags>CX0UN</flags><1st>x</1st>" BRIMVALE_REST "</patch>", false},
    {"a NUL reference in the flags",
     BRIMVALE_OURS "<seed>42</seed><flags>CX0UN&#0;xyz</flags>" BRIMVALE_REST "</patch>", false},
    {"a reference past 32 bits (C plus 2^32)",
     BRIMVALE_OURS "<seed>42</seed><flags>&#4294967363;X0UN</flags>" BRIMVALE_REST "</patch>", false},
    {"a hexadecimal reference past U+10FFFF",
     BRIMVALE_OURS "<seed>42</seed><flags>&#x110043;X0UN</flags>" BRIMVALE_REST "</patch>", false},
    {"a surrogate reference", BRIMVALE_OURS "<seed>42</seed><flags>&#xD800;CX0UN</flags>" BRIMVALE_REST "</patch>",
     false},
    {"an attribute given twice",
     "<patch program=\"Other\" program=\"Brimvale Randomizer\" version=\"" BRIMVALE_VERSION
     "\"><seed>42</seed><flags>CX0UN</flags>" BRIMVALE_REST "</patch>",
     false},
    {"a raw tab in the flags", BRIMVALE_OURS "<seed>42</seed><flags>CX0UN\t</flags>" BRIMVALE_REST "</patch>", false},
    {"an unknown entity", BRIMVALE_OURS "<seed>42</seed><flags>CX0UN&nbsp;</flags>" BRIMVALE_REST "</patch>", false},
}};

#undef BRIMVALE_OURS
#undef BRIMVALE_DECLARED
#undef BRIMVALE_REST
#undef BRIMVALE_WRITTEN

// The code points a text from outside may hide behind or be turned around
// by, which every message names (<U+061C>) in the native build and the page
// alike. U+200B was the only one of them named before.
inline constexpr std::array<std::uint32_t, 14> kHiddenCodePoints{
    0x061C, 0x2028, 0x3164, 0x115F, 0xFE0F, 0xE0041, 0x034F, 0x180E, 0x1D173, 0x2800, 0x00A0, 0xFFF9, 0x206A, 0x200B,
};

}  // namespace brimvale::test_support
