// Writes the synthetic fixture images and the refused images to a folder,
// with cases.json naming what each must give, so that tests outside C++ (the
// browser module's, in Node and in a real browser) run on the very images the
// native tests use:
//
//   brimvale-write-fixtures FOLDER
//
// cases.json holds the golden cases (fixture file, seed as text, flags,
// music, colour, SHA-256, hash symbol names) and, for each refused image, the message and the
// reason the native generation gives for it. maps.nes carries map graphics,
// survey-maps.nes its map objects in sight too.
// Its "metadata" cases are patches of one game whose metadata readers could
// take in more than one way (support/metadata_cases.h) or whose flags hide a
// character, each with the verdict, the check text and the settings the
// native build gives on applying it: the page must give the same. Then
// links, each with the settings and the notes the native reader gives its
// query; the patch later.bps (a game of fixture 1 said to be made by the
// next generator) with the reason the native check gives for not verifying
// it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/bps_patch.h"
#include "core/version.h"
#include "generator/brimvale_generator.h"
#include "steps/patches/hash_symbols.h"
#include "support/bad_images.h"
#include "support/golden_cases.h"
#include "support/metadata_cases.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"
#include "core/bps_patch.h"
#include "core/hex_text.h"
#include "core/visible_text.h"
#include "workflow/door.h"
#include "workflow/flags_code.h"
#include "workflow/messages.h"
#include "workflow/received_patch.h"
#include "workflow/share_link.h"

namespace {

namespace fs = std::filesystem;
using namespace brimvale;

std::string jsonText(const std::string& text) {
    std::ostringstream out;
    out << '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            out << "\\u00" << hex[u >> 4] << hex[u & 15];
        } else {
            out << c;
        }
    }
    out << '"';
    return out.str();
}

bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

std::string fixtureFile(std::uint32_t fixtureSeed) { return "fixture-" + std::to_string(fixtureSeed) + ".nes"; }

std::string jsonOrNull(const std::optional<std::string>& text) { return text ? jsonText(*text) : "null"; }

// Writes a patch of the metadata game for each metadata case and each hidden
// code point; gives each one's JSON line, or nothing when one cannot be made.
std::vector<std::string> metadataCases(const fs::path& folder) {
    const auto& game = test_support::kMetadataGame;
    const std::vector<std::uint8_t> image = test_support::buildSyntheticImage(game.fixtureSeed);
    BrimvaleGenerator generator;
    const auto output =
        test_support::randomize(generator, image, game.seed, game.flags, typedFlags(game.flags, false, 0).options);
    if (!output) {
        std::cerr << "the metadata game was not made: " << generator.lastError() << "\n";
        return {};
    }
    struct Written {
        std::string what;
        std::string metadata;
        std::optional<bool> read;  // the case's own verdict, where it has one
        std::string hidden;        // the code point the flags hide, as U+ digits
    };
    std::vector<Written> all;
    for (const auto& c : test_support::kMetadataCases) all.push_back({c.what, std::string(c.metadata), c.read, {}});
    for (const std::uint32_t point : test_support::kHiddenCodePoints) {
        std::string flags = game.flags;
        appendUtf8(flags, point);
        const std::string digits = hexText(point, HexStyle::plainUpper, 4);
        all.push_back({"flags hiding U+" + digits,
                       bpsPatchMetadata({std::to_string(game.seed), flags, false, 0},
                                        patches::hashSymbolLine(game.seed, flags)),
                       false, digits});
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string file = "metadata-" + std::to_string(i) + ".bps";
        const std::vector<std::uint8_t> patch = makeBpsPatch(image, *output, all[i].metadata);
        if (!writeFile(folder / file, patch)) return {};
        const workflow::ApplyPatchOutcome applied = workflow::applyPatch(
            {workflow::ImageBytes{"game.nes", image, {}}, workflow::PatchBytes{"sent.bps", patch}});
        const ReceivedPatch& r = applied.received;
        const bool verified = r.verdict == ReceivedPatch::Verdict::verified;
        if (all[i].read && *all[i].read != verified) {
            std::cerr << all[i].what << ": verified is " << verified << " natively, not as the case says\n";
            return {};
        }
        const PatchMetadata& m = r.metadata;
        const auto seed = m.named.seed ? std::optional<std::string>(m.settings.seed) : std::nullopt;
        const auto flags = m.named.flags ? std::optional<std::string>(m.settings.flags) : std::nullopt;
        lines.push_back("{\"what\": " + jsonText(all[i].what) + ", \"file\": " + jsonText(file) +
                        ", \"image\": " + jsonText(fixtureFile(game.fixtureSeed)) +
                        ", \"verified\": " + (verified ? "true" : "false") + ", \"message\": " +
                        jsonText(r.message) + ", \"check\": " + jsonText(r.check) + ", \"seed\": " +
                        jsonOrNull(seed) + ", \"flags\": " + jsonOrNull(flags) +
                        ", \"hidden\": " + (all[i].hidden.empty() ? "null" : jsonText(all[i].hidden)) + "}");
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: brimvale-write-fixtures FOLDER\n";
        return 2;
    }
    const fs::path folder(argv[1]);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::cerr << "cannot create " << folder.string() << ": " << ec.message() << "\n";
        return 1;
    }

    std::set<std::uint32_t> fixtures;
    for (const auto& c : test_support::kGoldenCases) {
        fixtures.insert(c.fixtureSeed);
    }
    fixtures.insert(test_support::kMetadataGame.fixtureSeed);
    for (const std::uint32_t f : fixtures) {
        if (!writeFile(folder / fixtureFile(f), test_support::buildSyntheticImage(f))) {
            return 1;
        }
    }
    // An image whose maps draw, for the time the page takes to draw them.
    std::vector<std::uint8_t> withMaps = test_support::buildSyntheticImage(1);
    test_support::drawMapGraphics(withMaps);
    if (!writeFile(folder / "maps.nes", withMaps)) {
        return 1;
    }
    // And its map objects in sight, for a survey's shaded places.
    test_support::placeMapObjectsInSight(withMaps);
    if (!writeFile(folder / "survey-maps.nes", withMaps)) {
        return 1;
    }

    std::ostringstream json;
    json << "{\n  \"golden\": [\n";
    for (std::size_t i = 0; i < test_support::kGoldenCases.size(); ++i) {
        const auto& c = test_support::kGoldenCases[i];
        json << "    {\"file\": " << jsonText(fixtureFile(c.fixtureSeed)) << ", \"seed\": \"" << c.seed
             << "\", \"flags\": " << jsonText(c.flags) << ", \"music\": " << (c.music ? "true" : "false")
             << ", \"colour\": " << c.colour << ", \"digest\": " << jsonText(c.digest)
             << ", \"hash\": " << jsonText(patches::hashSymbolLine(c.seed, c.flags)) << "}"
             << (i + 1 < test_support::kGoldenCases.size() ? "," : "") << "\n";
    }
    json << "  ],\n  \"refused\": [\n";
    const auto bad = test_support::badImages();
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const std::string file = "bad-" + bad[i].name + ".nes";
        if (!writeFile(folder / file, bad[i].bytes)) {
            return 1;
        }
        BrimvaleGenerator generator;
        if (test_support::randomize(generator, bad[i].bytes, 42, "0", GameOptions{})) {
            std::cerr << file << " was not refused\n";
            return 1;
        }
        json << "    {\"file\": " << jsonText(file)
             << ", \"message\": " << jsonText(std::string(messages::kUnexpectedError))
             << ", \"reason\": " << jsonText(generator.lastError()) << ", \"saying\": " << jsonText(bad[i].saying)
             << "}" << (i + 1 < bad.size() ? "," : "") << "\n";
    }
    json << "  ],\n  \"metadata\": [\n";
    const std::vector<std::string> metadata = metadataCases(folder);
    if (metadata.empty()) {
        return 1;
    }
    for (std::size_t i = 0; i < metadata.size(); ++i) {
        json << "    " << metadata[i] << (i + 1 < metadata.size() ? "," : "") << "\n";
    }
    // Links the page opens: this generator's, another's, one made before
    // links carried a version, a changed hash, keys in another case and
    // given twice.
    const std::string version = "&version=" + std::to_string(kGeneratorVersion);
    const std::vector<std::string> queries{
        "?seed=42&flags=JYHGV&music=1&colour=3" + version + "&hash=" + patches::hashSymbolLine(42, "JYHGV"),
        "?seed=42&flags=JYHGV&music=1&colour=3",
        "?seed=42&flags=JYHGV&version=" + std::to_string(kGeneratorVersion + 1),
        "?seed=42&flags=JYHGV" + version + "&hash=Coin",
        "?SEED=42&Flags=JYHGV" + version,
        "?seed=42&seed=43&flags=JYHGV" + version,
    };
    json << "  ],\n  \"generator\": " << kGeneratorVersion << ",\n  \"links\": [\n";
    for (std::size_t i = 0; i < queries.size(); ++i) {
        const LinkReading read = readShareQuery(queries[i]);
        json << "    {\"query\": " << jsonText(queries[i])
             << ", \"seed\": " << (read.named.seed ? jsonText(read.settings.seed) : "null")
             << ", \"flags\": " << (read.named.flags ? jsonText(read.settings.flags) : "null") << ", \"notes\": [";
        for (std::size_t n = 0; n < read.notes.size(); ++n) json << (n > 0 ? ", " : "") << jsonText(read.notes[n]);
        json << "]}" << (i + 1 < queries.size() ? "," : "") << "\n";
    }
    const std::vector<std::uint8_t> image = test_support::buildSyntheticImage(1);
    BrimvaleGenerator generator;
    const auto game = test_support::randomize(generator, image, 42, "JYHGV", GameOptions{});
    const std::string later = std::to_string(kGeneratorVersion + 1);
    if (!game || !writeFile(folder / "later.bps",
                            makeBpsPatch(image, *game,
                                         "<patch program=\"Brimvale Randomizer\" version=\"9.0\" generator=\"" + later +
                                             "\"><seed>42</seed><flags>JYHGV</flags><music>0</music><colour>0"
                                             "</colour></patch>"))) {
        return 1;
    }
    json << "  ],\n  \"laterPatch\": {\"file\": \"later.bps\", \"image\": " << jsonText(fixtureFile(1))
         << ", \"reason\": " << jsonText(otherGeneratorReason(kGeneratorVersion + 1, "9.0")) << "}\n}\n";
    const std::string text = json.str();
    if (!writeFile(folder / "cases.json", std::vector<std::uint8_t>(text.begin(), text.end()))) {
        return 1;
    }
    std::cout << folder.string() << "\n";
    return 0;
}
