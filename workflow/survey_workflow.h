#pragma once

// The survey workflow every front end runs: an image file, a flags text with
// its options, the first seed and the number of games go in; the survey's
// JSON, its odds as CSV and its HTML report are written beside the image, and the short summary
// and the paths come out (or the refusal with its message).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/game_options.h"
#include "survey/survey.h"
#include "workflow/generate_workflow.h"

namespace brimvale::workflow {

struct SurveyRequest {
    std::string imagePath;
    std::string flags;  // the flags text the front end shows (the files' names use it)
    GameOptions options;
    std::string firstSeedText = "1";
    std::string countText;
    int threads = 0;  // 0: the machine's cores
    // Called now and then with the games done and the total; false cancels.
    std::function<bool(std::int64_t, std::int64_t)> progress;
    // Cancelled, the games made are written as the survey of their seeds
    // (else nothing is written).
    bool keepWhenCancelled = false;
};

struct SurveyOutcome {
    std::optional<Refusal> refusal;  // set: nothing below it is
    bool cancelled = false;          // the progress callback stopped it; nothing written unless kept
    std::int64_t firstSeed = 0;
    std::int64_t count = 0;
    std::int64_t made = 0;  // the games the files tell: count, or fewer when cancelled
    std::string summary;
    std::string jsonPath;
    std::string csvPath;
    std::string htmlPath;
    std::vector<std::string> written;  // in the order written
    std::optional<survey::SurveyCounts> counts;
};

// The survey's files beside the image: "<image without .nes>_survey_<flags>",
// then "_music" when the music switch is on and "_colour<n>" for a colour
// other than the first of the list (both change the games), then
// "_<first>-<last>" and ending (".json", ".csv" or ".html").
inline constexpr std::string_view kSurveyNamePart = "_survey_";
std::string surveyPathFor(const std::string& imagePath, const std::string& flags, const GameOptions& options,
                          std::int64_t firstSeed, std::int64_t count, const std::string& ending);

// The number of games of countText: a positive whole number up to
// mostGames (the front end's own limit, at most survey::kMaxSurveyGames),
// whose last seed (first + count - 1) does not overflow; its refusal,
// naming that limit, otherwise.
std::variant<std::int64_t, Refusal> readSurveyCount(const std::string& countText, std::int64_t firstSeed,
                                                    std::int64_t mostGames = survey::kMaxSurveyGames);

// The first seed and the number of games of a survey.
struct SurveyRange {
    std::int64_t firstSeed = 0;
    std::int64_t count = 0;
};
// The checks of a survey's inputs in the order every front end takes them:
// the path, the flags, the first seed, then the count when there is one yet
// (the window asks it once the others passed; count stays 0 without it).
std::variant<SurveyRange, Refusal> checkSurveyInputs(const std::string& imagePath, const std::string& flags,
                                                    const std::string& firstSeedText, const std::string* countText,
                                                    std::int64_t mostGames = survey::kMaxSurveyGames);

// The links of a survey's examples: each opens the page at address with the
// game of one seed of the survey filled in, as that game's share link does.
// No links (plain seeds) without an address or for flags a link would read
// as another game.
survey::SeedLink surveySeedLink(std::string_view address, const std::string& flags, const GameOptions& options);

SurveyOutcome survey(const SurveyRequest& request);

}  // namespace brimvale::workflow
