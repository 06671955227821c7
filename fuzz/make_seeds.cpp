// Writes the starting corpus of every fuzz target into DIR/<target>/: small
// inputs that reach the interesting paths at once (every switch, the shortest
// images, patched tables, the codes and texts the window uses).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/bps_patch.h"
#include "core/image_check.h"
#include "core/world_tables.h"
#include "support/fuzz_inputs.h"
#include "support/metadata_cases.h"
#include "support/synthetic_image.h"
#include "workflow/flags_code.h"
#include "workflow/settings_file.h"

namespace fs = std::filesystem;
using brimvale::GameOptions;
using brimvale::test_support::FuzzPatch;

namespace {

class Corpus {
public:
    Corpus(const fs::path& root, const std::string& target) : folder_(root / target) {
        fs::create_directories(folder_);
    }
    void add(const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(folder_ / ("seed-" + std::to_string(count_++)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void add(std::uint8_t first, const std::string& text) {
        std::vector<std::uint8_t> bytes{first};
        bytes.insert(bytes.end(), text.begin(), text.end());
        add(bytes);
    }
    void add(const std::string& text) { add(std::vector<std::uint8_t>(text.begin(), text.end())); }
    int count() const { return count_; }

private:
    fs::path folder_;
    int count_ = 0;
};

void generationSeeds(Corpus& corpus) {
    const GameOptions none;
    const GameOptions all = brimvale::allOptionsOn(10);
    for (std::uint8_t fixture = 0; fixture < brimvale::test_support::kFuzzFixtureSeeds.size(); ++fixture) {
        corpus.add(brimvale::test_support::encodeGenerationInput(all, 42 + fixture, fixture));
        corpus.add(brimvale::test_support::encodeGenerationInput(none, fixture, fixture));
    }
    // Every switch on its own.
    for (std::size_t i = 0; i < brimvale::test_support::kFuzzSwitches.size(); ++i) {
        GameOptions one;
        one.*(brimvale::test_support::kFuzzSwitches[i]) = true;
        one.tunicColor = static_cast<std::int32_t>(i % 12) - 1;
        corpus.add(brimvale::test_support::encodeGenerationInput(one, static_cast<std::int64_t>(i) * 7919, 0));
    }
    // The shortest images and a cut one.
    for (const std::uint8_t mode : {std::uint8_t{0xFE}, std::uint8_t{0xFF}, std::uint8_t{0xF8}}) {
        corpus.add(brimvale::test_support::encodeGenerationInput(all, 5, 1, {}, mode));
    }
    // The world tables of one fixture laid over another's image: tables that
    // look like the game's but do not belong to the map they sit in.
    const auto images = brimvale::test_support::buildFuzzImages();
    for (int world = 1; world <= 8; ++world) {
        const auto base = static_cast<std::uint32_t>(brimvale::kWorldTableBases[static_cast<std::size_t>(world - 1)]);
        std::vector<FuzzPatch> patches;
        for (std::uint32_t at = base; at < base + 48; ++at) {
            patches.push_back({at, images[2][at]});
        }
        corpus.add(brimvale::test_support::encodeGenerationInput(all, world, 0, patches));
    }
    // A header that is not iNES, and a world count that is not the game's.
    corpus.add(brimvale::test_support::encodeGenerationInput(all, 9, 0, {{0, 'X'}}));
    corpus.add(brimvale::test_support::encodeGenerationInput(
        all, 9, 0, {{static_cast<std::uint32_t>(brimvale::kWorldTableBases[0] + 3), 22}}));
    // The highest fixed offset and the seed's extremes.
    corpus.add(brimvale::test_support::encodeGenerationInput(
        all, INT64_MIN, 3, {{static_cast<std::uint32_t>(brimvale::kHighestFixedOffset), 0xFF}}));
    corpus.add(brimvale::test_support::encodeGenerationInput(all, INT64_MAX, 2));
}

void flagsSeeds(Corpus& corpus) {
    for (const std::string code : {"0", "1", "G", "9ZLDS", "JYHHB", "JYHGV", "O", "!", "10", "jyhgv", "  JYHGV  extra",
                                   "JYH GV", "01", "", "   ", "ZZZZZZZZZZZZZZ", "/[", "0 /x"}) {
        corpus.add(0, code);
        corpus.add(1, code);
    }
}

void seedPathSeeds(Corpus& corpus) {
    for (const std::string text : {"42", " 42 ", "\t42\n", "4 2", "-5", "+5", "4.0", "007", "9223372036854775807",
                                   "9223372036854775808", "12345678901234567890", "", "   ", "/roms/game.nes\x01JYHGV",
                                   "/my.roms/game\x01JYHGV", "game.NES", ".nes", "nes",
                                   "/roms/game.nes\x01"
                                   "0 /x"}) {
        corpus.add(text);
    }
}

void gameTextSeeds(Corpus& corpus) {
    for (const std::string text :
         {"Yes.#No", "ABCDEFGHIJKLMNOPQRST#Z", "AB##C", "", "##", "Good luck to you both!#Everyone is#counting on you.",
          "A|B#C", "digits 0123 and - : \" drop", "\x80\xFF#abc", "ABCDEFGHIJKLMNOPQRSTABCDEFGHIJKLMNOPQRST#x"}) {
        for (const std::uint8_t row : {0, 1, 2, 3, 4, 12, 13, 14, 15}) {
            corpus.add(row, text);
        }
    }
}

void settingsSeeds(Corpus& corpus) {
    corpus.add(brimvale::formatSettings({"/home/player/roms/game.nes", {"", "JYHGV", true, 0}, false}));
    corpus.add(brimvale::formatSettings({"", {"", "0", false, 0}, false}));
    corpus.add(std::string("C:\\roms\\game.nes\r\nJYHGV  \r\n1\r\n"));
    corpus.add(std::string("/roms/game.nes\n"));
    corpus.add(std::string("/roms/game.nes\nJYHGV"));
    corpus.add(std::string("/roms/game.nes\nJYHGV\n  -7 trailing\n"));
    constexpr char kGarbage[] = "\x00\xFF\x01garbage\n\n99999999999999999999999\n";
    corpus.add(std::string(kGarbage, sizeof kGarbage - 1));
}

// A map image left as it is, one with a few patches in its map data, and a
// tiny whole image.
// A world, a mode and records (part, offset, length, bytes): every world
// plain; World 3 rendered, with a record into each part of the map's data.
void mapDrawingSeeds(Corpus& corpus) {
    for (std::uint8_t world = 0; world < 8; ++world) corpus.add(std::vector<std::uint8_t>{world, 0x00});
    corpus.add(std::vector<std::uint8_t>{0x02, 0x01,                                      // World 3, rendered
                                         0x00, 0x10, 0x00, 0x03, 0x41, 0x42, 0x43,        // layout tiles
                                         0x01, 0x41, 0x00, 0x02, 0x05, 0x06,              // tile quarters
                                         0x02, 0x50, 0x00, 0x04, 0xFF, 0x00, 0xAA, 0x55,  // a pattern's rows
                                         0x03, 0x00, 0x00, 0x02, 0x0F, 0x30,              // palette colours
                                         0x04, 0x02, 0x00, 0x01, 0x07,                    // World 3's palette set
                                         0x05, 0x04, 0x00, 0x01, 0xA1});                  // its layout pointer
}
// Patches without their own checksum (the target adds it): a few actions
// of each kind over the target's 96-byte source.
void bpsSeeds(Corpus& corpus) {
    std::vector<std::uint8_t> source(96);
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<std::uint8_t>(i * 7 / 3);
    }
    std::vector<std::uint8_t> target = source;
    target[10] = 0xAA;
    target.insert(target.begin() + 40, 9, 0x55);
    target.insert(target.begin(), {'H', 'D', 'R'});
    for (std::size_t shift : {0, 3}) {
        std::vector<std::uint8_t> patch = brimvale::makeBpsPatch(source, target, "<patch/>", shift);
        patch.resize(patch.size() - 4);
        corpus.add(patch);
    }
    // Metadata as the writer writes it and in the forms it is read apart
    // from, for the reader's checks.
    for (const auto& c : brimvale::test_support::kMetadataCases) {
        corpus.add(std::string(c.metadata));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: brimvale_fuzz_seeds FOLDER\n";
        return 2;
    }
    const fs::path root(argv[1]);
    Corpus generation(root, "generation_fuzz");
    generationSeeds(generation);
    Corpus flags(root, "flags_fuzz");
    flagsSeeds(flags);
    Corpus seedPath(root, "seed_path_fuzz");
    seedPathSeeds(seedPath);
    Corpus gameText(root, "game_text_fuzz");
    gameTextSeeds(gameText);
    Corpus settings(root, "settings_fuzz");
    settingsSeeds(settings);
    Corpus bps(root, "bps_fuzz");
    bpsSeeds(bps);
    Corpus maps(root, "map_drawing_fuzz");
    mapDrawingSeeds(maps);
    std::cout << "wrote "
              << generation.count() + flags.count() + seedPath.count() + gameText.count() + settings.count() +
                     maps.count() + bps.count()
              << " seed inputs under " << root.string() << '\n';
    return 0;
}
