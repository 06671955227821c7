#pragma once

// The golden digests: SHA-256 of whole generated images for several fixture
// images, seeds, flags, music and colours. The native tests check them, and
// the browser module's tests check that the module gives the same bytes.
// scripts/update-golden.sh rewrites the table between its markers.

#include <array>
#include <cstdint>

namespace brimvale::test_support {

struct GoldenCase {
    std::uint32_t fixtureSeed;
    std::int64_t seed;
    const char* flags;  // as typed into the flags box of a fresh window
    bool music;
    std::int32_t colour;
    const char* digest;
};

// clang-format off
// golden table begin
inline constexpr std::array<GoldenCase, 8> kGoldenCases{{
    {1, 42, "JYHGV", false, 0, "b9996c6caf052d0186c7af7439c1a91942bfd03097304139f5e503543cb75f09"},
    {1, 42, "0", false, 0, "b9b17e8d72353205753836ca2fdf6a282f7f2761daf649b5c56ecb2d4a716cf9"},
    {2, 0, "JYHHB", true, 10, "403ef8f23c33a1273373450b18788882b3882ddb523bcf31e51a599e6131bb87"},
    {3, 9223372036854775807, "JYHHB", true, 5, "9f6926ad073d00cd6d460160f06dd8e9899210b09be24993b6ae873c09cf5cf2"},
    {7, 4294967338, "JYHGV", true, 10, "092a1357601bc16740c218eff6e7e75723f356253a29bdb054cb528e9275efbd"},
    {2, 123456789012, "G", false, 3, "86549ad40176a05b36375469d1b4efa2142d653e55bba0c26a6cf145f8d38aba"},
    {1, 4294967338, "9ZLDS", false, 7, "f02a91a829b94ad81a7a85069188a82a9487885a3a7f9891c2447499b2816680"},
    {3, 7, "CX0UN", true, 2, "ed01b18133abadcb5d0a1d66c105866acd1f7af8e781b3f8c04eb81339ed1b9c"},
}};
// golden table end
// clang-format on

}  // namespace brimvale::test_support
