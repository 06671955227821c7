// Writes the synthetic fixture images and the refused images to a folder,
// with cases.json naming what each must give, so that tests outside C++ (the
// browser module's, in Node and in a real browser) run on the very images the
// native tests use:
//
//   brimvale-write-fixtures FOLDER
//
// cases.json holds the golden cases (fixture file, seed as text, flags,
// music, colour, SHA-256, hash symbol names) and, for each refused image, the message and the
// reason the native generation gives for it; links, each with the settings
// and the notes the native reader gives its query; the patch later.bps (a
// game of fixture 1 said to be made by the next generator) with the reason
// the native check gives for not verifying it. maps.nes carries map graphics.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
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
#include "support/synthetic_image.h"
#include "support/in_memory.h"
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
