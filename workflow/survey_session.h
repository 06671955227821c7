#pragma once

// A survey driven a chunk at a time by a front end that reports progress
// between chunks on one thread (the page's worker): the image as bytes and
// the form's settings are checked as the command line's --survey checks
// them, then advance() makes the games; the survey is then told as the
// command line writes and prints it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_options.h"
#include "survey/survey.h"
#include "workflow/generate_workflow.h"

namespace brimvale::workflow {

struct SurveySessionRequest {
    std::string fileName;  // the player's file name: the survey's files are named after it
    std::vector<std::uint8_t> image;
    // The first seed's text, the flags text as typed, the music switch and
    // the colour, read as the door reads a game's.
    GameSettings settings;
    std::string countText;
    std::int64_t mostGames = survey::kMaxSurveyGames;  // the front end's own limit, which its refusals name
};

class SurveySession {
public:
    explicit SurveySession(SurveySessionRequest request);
    ~SurveySession();
    SurveySession(const SurveySession&) = delete;
    SurveySession& operator=(const SurveySession&) = delete;

    // Why the survey does not run (or stopped: an image the generator
    // refuses is refused at its first game); nothing while it runs.
    const std::optional<Refusal>& refusal() const { return refusal_; }
    // Makes up to games more; the games done in all.
    std::int64_t advance(std::int64_t games);
    bool finished() const;
    std::int64_t done() const;
    std::int64_t total() const;

    // Once finished without a refusal (empty before): the survey's JSON,
    // its odds as CSV, its summary and HTML report, and one item's picture.
    std::string json() const;
    std::string csv() const;
    std::string summary() const;
    std::string html() const;
    std::string itemPicture(std::uint8_t item) const;
    // The name the command line gives the file beside the image (ending
    // ".json", ".csv" or ".html").
    std::string fileName(const std::string& ending) const;

private:
    template <class Work>
    void guarded(Work work);
    bool usable() const;

    std::string fileName_;
    std::string flags_;
    GameOptions options_;
    std::int64_t firstSeed_ = 0;
    std::optional<Refusal> refusal_;
    std::unique_ptr<PreparedImage> image_;  // the run reads it for every game
    std::unique_ptr<survey::SurveyRun> run_;
};

// The items a survey's picture can be asked for (code and name), in the order offered.
std::vector<std::pair<std::uint8_t, std::string>> surveyItemChoices();

}  // namespace brimvale::workflow
