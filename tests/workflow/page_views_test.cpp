// The views the page binding hands to page.js are composed natively: what
// the page shows can be read here, in the same words as the other front ends.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/synthetic_image.h"
#include "workflow/door.h"
#include "workflow/page_views.h"

namespace brimvale {
namespace {

using nlohmann::json;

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
    for (const json& symbol : view["hashSymbols"]) names += (names.empty() ? "" : ", ") + symbol["name"].get<std::string>();
    EXPECT_EQ(names, outcome.hashLine);
    EXPECT_TRUE(view["spoiler"].is_null());

    // A refusal of a file whose name is not UTF-8 is still told.
    workflow::GenerateRequest bad{workflow::ImageBytes{"\xff\xfe.nes", {}, "unreadable"}, {"42", "JYHGV"}};
    const json refused = json::parse(workflow::generationView(workflow::generate(bad)));
    EXPECT_FALSE(refused["ok"]);
    EXPECT_EQ(refused["reason"], "unreadable");
}

TEST(PageViews, AdviceAndLinksComeFromTheSameReaders) {
    const json advice = json::parse(workflow::flagsAdviceView("jyhgv", "CX0UN"));
    EXPECT_EQ(advice, (json{{"note", "\"jyhgv\" is read as CX0UN: codes are upper case."}, {"intended", "JYHGV"}}));
    const json link = json::parse(workflow::linkView("?seed=42&flags=jyhgv"));
    EXPECT_EQ(link["seed"], "42");
    EXPECT_EQ(link["flags"], "CX0UN");
    EXPECT_EQ(link["intendedFlags"], "JYHGV");
    EXPECT_TRUE(link["music"].is_null());
    EXPECT_EQ(json::parse(workflow::storedSettingsView("not stored settings")), nullptr);
}

}  // namespace
}  // namespace brimvale
