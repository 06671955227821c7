// The patch applier: any bytes given as a patch are applied or refused with
// a kind, never read past. The input is the patch without its last four
// bytes: the patch's own CRC-32 is put on here, so that the fuzzer reaches
// the actions behind that check. The same input, taken as a target, also
// makes a patch that gives it back, and as a flags text comes back from a
// patch's metadata as written. Taken as metadata itself, it is read the same
// way every time, never with a form the writer does not write, and what is
// read is written and read back the same: there is one reader, in every
// build, so its verdict is checked against the writer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bps_patch.h"
#include "core/crc32.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> source = [] {
        std::vector<std::uint8_t> bytes(96);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 / 3);
        }
        return bytes;
    }();
    const std::span<const std::uint8_t> input(data, size);

    std::vector<std::uint8_t> patch(input.begin(), input.end());
    const std::uint32_t own = brimvale::crc32(patch);
    for (int shift = 0; shift < 32; shift += 8) {
        patch.push_back(static_cast<std::uint8_t>(own >> shift));
    }
    const brimvale::BpsApplied applied = brimvale::applyBpsPatch(source, patch, 1u << 20);
    FUZZ_CHECK(applied.target.has_value() == (applied.problem == brimvale::BpsProblem::none));
    FUZZ_CHECK(applied.target.has_value() == applied.error.empty());
    (void)brimvale::readBpsPatchMetadata(applied.metadata);

    const std::vector<std::uint8_t> made = brimvale::makeBpsPatch(source, input, "m", size % 3);
    const brimvale::BpsApplied back = brimvale::applyBpsPatch(source, made);
    if (input.empty()) {
        FUZZ_CHECK(back.problem == brimvale::BpsProblem::emptyTarget);
    } else {
        FUZZ_CHECK(back.target && *back.target == std::vector<std::uint8_t>(input.begin(), input.end()));
    }

    // The input as a flags text comes back from the metadata as written (a
    // NUL aside: no text box holds one).
    const std::string text(input.begin(), input.end());
    if (text.find('\0') == std::string::npos) {
        const std::string metadata = brimvale::bpsPatchMetadata({"1", text, false, 0}, text);
        const brimvale::PatchMetadata read = brimvale::readBpsPatchMetadata(metadata);
        FUZZ_CHECK(read.named.all() && read.settings == (brimvale::GameSettings{"1", text, false, 0}));
        FUZZ_CHECK(read.hash == text);
        FUZZ_CHECK(read.repeatable());
    }

    // The input as metadata: the same verdict on a second reading, and none
    // for forms the writer never writes; settings that are read are written
    // and read back as they were.
    const brimvale::PatchMetadata read = brimvale::readBpsPatchMetadata(text);
    const brimvale::PatchMetadata again = brimvale::readBpsPatchMetadata(text);
    FUZZ_CHECK(read.program == again.program && read.version == again.version &&
               read.generator == again.generator && read.hash == again.hash && read.settings == again.settings &&
               read.named == again.named);
    const bool saysSomething = !read.program.empty() || !read.version.empty() || read.generator || read.hash ||
                               read.named.seed || read.named.flags || read.named.music || read.named.colour;
    if (saysSomething) {
        for (const std::string_view never : {std::string_view("\0", 1), std::string_view("\t"), std::string_view("\r"),
                                             std::string_view("<!"), std::string_view("'")}) {
            FUZZ_CHECK(text.find(never) == std::string::npos);
        }
        FUZZ_CHECK(text.rfind("\xEF\xBB\xBF", 0) != 0);  // no byte order mark in front
    }
    if (read.named.all()) {
        const std::string written = brimvale::bpsPatchMetadata(read.settings, read.hash.value_or(""));
        const brimvale::PatchMetadata back = brimvale::readBpsPatchMetadata(written);
        FUZZ_CHECK(back.settings == read.settings && back.named.all());
    }
    return 0;
}
