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
    // Where the front end is served: the examples it shows link there (the
    // HTML report's, as the command line's, to the build's page address).
    std::string pageAddress;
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
    // Cancelled: no more games are made, and the games done are told as the
    // survey of their seeds (the partial survey the command line writes
    // when kept).
    void stop();
    bool stopped() const { return stopped_; }

    // Once finished (or stopped after a game) without a refusal (empty before): the survey's JSON,
    // its odds as CSV, its summary and HTML report, and one item's picture.
    std::string json() const;
    std::string csv() const;
    std::string summary() const;
    std::string summaryHtml() const;  // the summary as tables (an HTML fragment)
    std::string html() const;
    std::string itemPicture(std::uint8_t item) const;
    // The ways through (survey::surveyRoutesHtml), and the first games in
    // which world takes atMost levels or fewer, each seed a link that opens
    // its game on the page at pageAddress (none when it is empty).
    std::string routesHtml(const std::string& pageAddress) const;
    std::string routeExamples(int world, int atMost, const std::string& pageAddress) const;
    // Where every level ends up and what every spot holds, with the first
    // games of each line (as anchors of their seeds: see
    // survey::exampleSeeds).
    std::string levelTables() const;
    // The link to the front end's page of the game of a seed of the
    // survey: what an example's anchor opens (empty: no link).
    std::string seedLink(const std::string& seedText) const;
    // The name the command line gives the file beside the image (ending
    // ".json", ".csv" or ".html"), of the games done when stopped.
    std::string fileName(const std::string& ending) const;

    // This survey (B) beside an earlier one (A), both usable (empty
    // otherwise): the tables (an HTML fragment), the self-contained report,
    // and the report's name, "<A's name>_vs_<B's flags, options and seeds>.html".
    std::string comparisonTables(const SurveySession& a) const;
    std::string comparisonHtml(const SurveySession& a) const;
    std::string comparisonFileName(const SurveySession& a) const;

private:
    template <class Work>
    void guarded(Work work);
    bool usable() const;

    std::string fileName_;
    std::string flags_;
    GameOptions options_;
    std::string pageAddress_;
    std::int64_t firstSeed_ = 0;
    bool stopped_ = false;
    std::optional<Refusal> refusal_;
    std::unique_ptr<PreparedImage> image_;  // the run reads it for every game
    std::unique_ptr<survey::SurveyRun> run_;
};

// The items a survey's picture can be asked for (code and name), in the order offered.
std::vector<std::pair<std::uint8_t, std::string>> surveyItemChoices();

}  // namespace brimvale::workflow
