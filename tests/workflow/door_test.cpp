// A front end of a few lines: it gathers a request, goes through the door
// and looks only at the outcome. Every kind of request a front end makes
// passes through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "workflow/flags_code.h"
#include "workflow/messages.h"
#include "workflow/door.h"

namespace brimvale {
namespace {

using test_support::TempFolder;
using workflow::GenerateRequest;

struct TestFrontEnd {
    std::vector<std::string> listed;
    std::vector<std::int64_t> finished;

    workflow::GenerateOutcome generate(GenerateRequest request) {
        request.progress.written = [this](const std::string& path) {
            listed.push_back(path);
            return true;
        };
        request.progress.finished = [this](std::int64_t done) { finished.push_back(done); };
        return workflow::generate(request);
    }
};

TEST(Door, GeneratesFromAFileWithPatchAndSpoilerAndInABatch) {
    TempFolder folder;
    const auto image = test_support::buildSyntheticImage(1);
    const std::string rom = folder.write("game.nes", image).string();

    TestFrontEnd single;
    GenerateRequest request{workflow::ImagePath{rom}, {"42", "jyhgv"}};
    request.patch = true;
    request.spoiler = true;
    const auto one = single.generate(request);
    ASSERT_TRUE(one.ok) << one.refusal->message;
    EXPECT_EQ(one.flags, "CX0UN");  // read as a fresh flags box reads it, and said
    EXPECT_FALSE(one.flagsAdvice.note.empty());
    EXPECT_EQ(one.flagsAdvice.intended, "JYHGV");
    EXPECT_EQ(one.outputPath, folder.path() / "game_42_CX0UN.nes");
    EXPECT_EQ(single.listed, one.written);
    ASSERT_EQ(one.written.size(), 2 + workflow::kSpoilerFiles.size());
    EXPECT_EQ(one.headline, messages::success(one.outputPath));
    EXPECT_EQ(one.message.find(one.headline + "\n\nHash: " + one.hashLine), 0u);
    EXPECT_EQ(one.lines.front(), "Hash: " + one.hashLine);

    // The same game from the bytes in memory: the same files, nothing written.
    request.image = workflow::ImageBytes{"game.nes", image, {}};
    const auto memory = workflow::generate(request);
    ASSERT_TRUE(memory.ok);
    EXPECT_EQ(memory.outputPath, "game_42_CX0UN.nes");
    EXPECT_EQ(memory.output, test_support::readFile(one.written[0]));
    EXPECT_EQ(memory.patch, test_support::readFile(one.written[1]));
    ASSERT_EQ(memory.spoiler.size(), workflow::kSpoilerFiles.size());
    EXPECT_EQ(memory.maps.size(), 8u);

    TestFrontEnd batch;
    GenerateRequest many{workflow::ImagePath{rom}, {"100", "JYHGV"}};
    many.count = 3;
    const auto three = batch.generate(many);
    ASSERT_TRUE(three.ok);
    EXPECT_EQ(three.made, 3);
    EXPECT_EQ(batch.finished, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(batch.listed.back(), (folder.path() / "game_102_JYHGV.nes").string());
}

// The music switch and the colour are the settings' alone: a front end that
// hands its check boxes' switches makes the game and the link of the
// settings' music and colour, as one that hands the flags text alone.
TEST(Door, MusicAndColourComeFromTheSettingsAlone) {
    const auto image = test_support::buildSyntheticImage(2);
    GenerateRequest typed{workflow::ImageBytes{"game.nes", image, {}}, {"42", "JYHGV", true, 3}};
    typed.pageAddress = "p";
    GenerateRequest boxes = typed;
    boxes.switches = switchesOf(typedFlags("JYHGV").options);  // without music
    const auto fromText = workflow::generate(typed);
    const auto fromBoxes = workflow::generate(boxes);
    ASSERT_TRUE(fromText.ok && fromBoxes.ok);
    EXPECT_EQ(fromBoxes.output, fromText.output);
    EXPECT_EQ(fromBoxes.link, fromText.link);
    EXPECT_NE(fromBoxes.link.find("?seed=42&flags=JYHGV&music=1&colour=3&version="), std::string::npos)
        << fromBoxes.link;
    boxes.settings = {"42", "JYHHB", false, 3};
    boxes.switches = SwitchSet::all();  // music ticked in the boxes says nothing either
    EXPECT_EQ(
        workflow::generate(boxes).output,
        workflow::generate(GenerateRequest{workflow::ImageBytes{"game.nes", image, {}}, {"42", "JYHHB", false, 3}})
            .output);
}

TEST(Door, RefusesEachKindBeforeWritingAnything) {
    TempFolder folder;
    const std::string rom = folder.write("game.nes", test_support::buildSyntheticImage(1)).string();
    const std::string bad = folder.write("bad.nes", std::vector<std::uint8_t>(100, 0)).string();
    struct Case {
        GenerateRequest request;
        std::string_view message;
        bool pathAccepted;
    };
    std::vector<Case> cases{
        {{workflow::ImagePath{"game.zip"}, {"1", "JYHGV"}}, messages::kOnlyNesFiles, false},
        {{workflow::ImagePath{rom}, {"1", "a/b"}}, messages::kBadFlags, false},
        {{workflow::ImagePath{rom}, {"1x", "JYHGV"}}, messages::kBadSeed, true},
        {{workflow::ImagePath{bad}, {"1", "JYHGV"}}, messages::kUnexpectedError, true},
        {{workflow::ImageBytes{"game.nes", {}, "The file could not be read."}, {"1", "JYHGV"}},
         messages::kUnexpectedError,
         true},
    };
    cases[1].request.switches = SwitchSet();  // a flags box's text, taken as it is
    for (Case& c : cases) {
        TestFrontEnd front;
        const auto outcome = front.generate(c.request);
        ASSERT_FALSE(outcome.ok) << c.message;
        EXPECT_EQ(outcome.refusal->message, c.message);
        EXPECT_EQ(outcome.refusal->pathAccepted, c.pathAccepted) << c.message;
        EXPECT_TRUE(front.listed.empty());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(Door, AppliesAVerifiedAndAnUnverifiedPatch) {
    TempFolder folder;
    const auto image = test_support::buildSyntheticImage(1);
    const std::string rom = folder.write("game.nes", image).string();
    // A flags box's text, taken as it is, with its switches.
    const auto patchOf = [&](const std::string& flags, const std::string& name) {
        GenerateRequest request{workflow::ImageBytes{"game.nes", image, {}}, {"7", flags}};
        request.switches = switchesOf(typedFlags(flags).options);
        request.patch = true;
        return folder.write(name, workflow::generate(request).patch).string();
    };
    const auto verified = workflow::applyPatch({workflow::ImagePath{rom}, workflow::PatchPath{patchOf("JYHGV", "a.bps")}});
    ASSERT_TRUE(verified.ok) << verified.lines.front();
    EXPECT_TRUE(verified.received.verified());
    EXPECT_EQ(verified.outputPath, folder.path() / "game_7_JYHGV.nes");

    // Flags that are not exactly a code name no game this version confirms.
    const auto unverified = workflow::applyPatch({workflow::ImageBytes{"game.nes", image, {}},
                                                  workflow::PatchBytes{"race.bps", test_support::readFile(patchOf("jyhgv", "b.bps"))}});
    ASSERT_TRUE(unverified.ok);
    EXPECT_FALSE(unverified.received.verified());
    EXPECT_EQ(unverified.outputPath, "race (not verified).nes");

    const auto refused = workflow::applyPatch({workflow::ImagePath{rom}, workflow::PatchPath{rom}});
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.lines.empty());
}

}  // namespace
}  // namespace brimvale
