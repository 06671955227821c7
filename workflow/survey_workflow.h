#pragma once

// The survey workflow every front end runs: an image file, a flags text with
// its options, the first seed and the number of games go in; the survey's
// JSON, its odds as CSV and its HTML report are written beside the image, and the short summary
// and the paths come out (or the refusal with its message).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/game_options.h"
#include "survey/survey.h"
#include "workflow/flags_notes.h"
#include "workflow/generate_workflow.h"

namespace brimvale::workflow {

struct SurveyRequest {
    std::string imagePath;
    // The first seed's text, the flags text, the music switch and the
    // colour, checked and read as the door reads a game's; switches as
    // GenerateRequest's (none: the flags text read as typed).
    GameSettings settings;
    std::optional<SwitchSet> switches = std::nullopt;
    std::string countText;
    int threads = 0;  // 0: the machine's cores
    // Called now and then with the games done and the total; false cancels.
    std::function<bool(std::int64_t, std::int64_t)> progress = {};
    // Cancelled, the games made are written as the survey of their seeds
    // (else nothing is written).
    bool keepWhenCancelled = false;
};

struct SurveyOutcome {
    std::optional<Refusal> refusal;  // set: nothing below it is
    FlagsAdvice flagsAdvice;         // a typed flags text read as another code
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
std::string surveyPathFor(const std::string& imagePath, const std::string& flags, const GameOptions& options,
                          std::int64_t firstSeed, std::int64_t count, const std::string& ending);

// The number of games of countText: a positive whole number up to
// mostGames (the front end's own limit, at most survey::kMaxSurveyGames),
// whose last seed (first + count - 1) does not overflow; its refusal,
// naming that limit, otherwise.
std::variant<std::int64_t, Refusal> readSurveyCount(const std::string& countText, std::int64_t firstSeed,
                                                    std::int64_t mostGames = survey::kMaxSurveyGames);

// A survey's inputs once checked: the first seed and the number of games,
// the flags text that names the survey and its options, and what to say of
// a typed flags text read as another code.
struct CheckedSurvey {
    std::int64_t firstSeed = 0;
    std::int64_t count = 0;
    std::string flags;
    GameOptions options;
    FlagsAdvice flagsAdvice;
};
// The checks of a survey's inputs: the door's checks of a game's (the path,
// the flags, the first seed) in their order, then the count when there is
// one yet (the window asks it once the others passed; count stays 0
// without it).
std::variant<CheckedSurvey, Refusal> checkSurveyInputs(const std::string& imagePath, const GameSettings& settings,
                                                      std::optional<SwitchSet> switches, const std::string* countText,
                                                      std::int64_t mostGames = survey::kMaxSurveyGames);

SurveyOutcome survey(const SurveyRequest& request);

}  // namespace brimvale::workflow
