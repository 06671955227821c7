// The views the page binding hands to page.js are composed natively: what
// the page shows can be read here, in the same words as the other front ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/race_seal.h"
#include "support/synthetic_image.h"
#include "workflow/door.h"
#include "workflow/page_views.h"

namespace brimvale {
namespace {

using nlohmann::json;

// The view of a patched generation carries the outcome's own headline, image notes and hash line,
// which the other front ends print as they are. No spoiler was asked for, so spoiler is JSON null.
TEST(PageViews, AGenerationSaysWhatTheOtherFrontEndsSay) {
    workflow::GenerateRequest request{workflow::ImageBytes{"game.nes", test_support::buildSyntheticImage(1), {}},
                                      {"42", "JYHGV"}};
    request.patch = true;
    const workflow::GenerateOutcome outcome = workflow::generate(request);
    ASSERT_TRUE(outcome.ok);
    const json view = json::parse(workflow::generationView(outcome));
    EXPECT_EQ(view["message"], outcome.headline);
    EXPECT_EQ(view["notes"], outcome.imageNotes);  // the command line's and the window's lines
    std::string names;
    // Joining each symbol's name with ", " rebuilds hashLine's separator; the first name gets no
    // prefix because names is still empty at that point.
    for (const json& symbol : view["hashSymbols"]) names += (names.empty() ? "" : ", ") + symbol["name"].get<std::string>();
    EXPECT_EQ(names, outcome.hashLine);
    EXPECT_TRUE(view["spoiler"].is_null());

    // A refusal of a file whose name is not UTF-8 is still told.
    workflow::GenerateRequest bad{workflow::ImageBytes{"\xff\xfe.nes", {}, "unreadable"}, {"42", "JYHGV"}};
    // The third ImageBytes field, here "unreadable", comes back as the view's reason. The view
    // must still parse as JSON even though the file name is not valid UTF-8.
    const json refused = json::parse(workflow::generationView(workflow::generate(bad)));
    EXPECT_FALSE(refused["ok"]);
    EXPECT_EQ(refused["reason"], "unreadable");
}

// The page lays a world's panel out as the HTML spoiler does: the same
// lists under the same headings, in the same order.
TEST(PageViews, TheMapsPanelIsTheHtmlSpoilersPanel) {
    workflow::GenerateRequest request{workflow::ImageBytes{"game.nes", test_support::buildSyntheticImage(2), {}},
                                      {"7", "JYHGV"}};
    request.spoiler = true;
    const workflow::GenerateOutcome outcome = workflow::generate(request);
    ASSERT_TRUE(outcome.ok);
    const json view = json::parse(workflow::generationView(outcome));
    const std::string html = view["spoilerHtml"];
    // This fixture's spoiler has eight world panels, and each is then found in spoilerHtml by its
    // section id.
    ASSERT_EQ(view["spoilerMaps"].size(), 8u);
    for (const json& world : view["spoilerMaps"]) {
        const std::string section = "<section id=\"world-" + std::to_string(world["world"].get<int>()) + "\"";
        // at works as a cursor: each later search starts from the last match, so the test checks
        // the order of the lists and not only that they are there.
        std::size_t at = html.find(section);
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(html.find(world["frameLabel"].get<std::string>(), at), std::string::npos);
        ASSERT_FALSE(world["lists"].empty());
        for (const json& list : world["lists"]) {
            // A heading must be found after the world's section and after the previous heading, so
            // the lists appear in the view's order.
            at = html.find("<h3>" + list["heading"].get<std::string>() + "</h3>", at);
            ASSERT_NE(at, std::string::npos) << list["heading"];
            const json& last = list["lines"].back();
            // Only a 12-character prefix of the second column of a list's last line is searched
            // for, from its heading onward.
            EXPECT_NE(html.find(last[1].get<std::string>().substr(0, 12), at), std::string::npos);
        }
    }
}

TEST(PageViews, AdviceAndLinksComeFromTheSameReaders) {
    // flagsAdviceView takes the typed text and the code it is read as, and the note quotes the
    // typed text.
    const json advice = json::parse(workflow::flagsAdviceView("jyhgv", "CX0UN"));
    EXPECT_EQ(advice, (json{{"note", "\"jyhgv\" is read as CX0UN: codes are upper case."}, {"intended", "JYHGV"}}));
    // A share link's lower-case flags are read as CX0UN and JYHGV is given as the intended code;
    // music is absent from the query, so it stays null.
    const json link = json::parse(workflow::linkView("?seed=42&flags=jyhgv"));
    EXPECT_EQ(link["seed"], "42");
    EXPECT_EQ(link["flags"], "CX0UN");
    EXPECT_EQ(link["intendedFlags"], "JYHGV");
    EXPECT_TRUE(link["music"].is_null());
    // Text that is not stored settings gives JSON null, not an error.
    EXPECT_EQ(json::parse(workflow::storedSettingsView("not stored settings")), nullptr);
}

// The page's race: the key and digests it computed in, the race's views
// out; a received race patch is sealed, not verified; today's game needs the
// date's digest.
TEST(PageViews, ARaceTakesThePagesDigestsAndIsToldAsTheOtherFrontEndsTellIt) {
    const std::vector<std::uint8_t> image = test_support::buildSyntheticImage(1);
    const std::string key = "0123-4567-89AB-CDEF-GHJK-MNE5";
    // A well-formed key gives three texts: its characters without hyphens and without its last
    // two, the key as written, and the key followed by " seed". Any other text gives an empty
    // array.
    EXPECT_EQ(json::parse(workflow::raceDigestTextsView(key)),
              json({"0123456789ABCDEFGHJKMN", key, key + " seed"}));
    EXPECT_EQ(json::parse(workflow::raceDigestTextsView("no key")), json::array());
    workflow::MakeRaceRequest request{workflow::ImageBytes{"game.nes", image, {}}, {{}, "JYHGV"}};
    request.key = key;
    // The digests are passed in the way the page computes them; the made race's view shows the
    // commitment and card but has no seed field at all.
    request.digests = raceKeyDigests(key);
    const workflow::MakeRaceOutcome made = workflow::makeRace(request);
    ASSERT_TRUE(made.ok);
    const json madeView = json::parse(workflow::madeRaceView(made));
    EXPECT_EQ(madeView["commitment"], made.commitment);
    EXPECT_EQ(madeView["card"], made.card);
    EXPECT_FALSE(madeView.contains("seed"));

    // Applying the race patch as a received patch reports it as sealed and shows no seed.
    const json received = json::parse(workflow::receivedPatchView(workflow::applyPatch(
        {workflow::ImageBytes{"game.nes", image, {}}, workflow::PatchBytes{made.patchName, made.patch}})));
    EXPECT_EQ(received["verdict"], "sealed");
    EXPECT_TRUE(received["seed"].is_null());

    // Opening the race with the same key and digests gives lines that the view passes through
    // unchanged.
    workflow::OpenRaceRequest opening{workflow::ImageBytes{"game.nes", image, {}}, key, {},
                                      workflow::PatchBytes{made.patchName, made.patch}, {}};
    opening.digests = request.digests;
    const workflow::OpenRaceOutcome opened = workflow::openRace(opening);
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(json::parse(workflow::openedRaceView(opened))["lines"], opened.lines);

    const std::string date = "2026-12-13";
    // The game of the day needs the SHA-256 of the day's text. Without a digest the view is the
    // text "null", and an impossible calendar day gives "null" for the text as well.
    EXPECT_EQ(json::parse(workflow::todaysTextView(date)), todaysText(*readDate(date)));
    EXPECT_EQ(json::parse(workflow::todaysGameView(date, sha256(todaysText(*readDate(date)))))["seed"],
              workflow::todaysGame(date)->seed);
    EXPECT_EQ(workflow::todaysGameView(date, std::nullopt), "null");
    EXPECT_EQ(workflow::todaysTextView("2026-02-30"), "null");
}

}  // namespace
}  // namespace brimvale
