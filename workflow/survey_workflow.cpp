#include "workflow/survey_workflow.h"

#include <charconv>
#include <exception>
#include <limits>
#include <utility>

#include "core/image_file.h"
#include "core/output_names.h"

namespace brimvale::workflow {

namespace {

constexpr std::string_view kBadCount = "The number of games to survey is not valid.";
constexpr std::string_view kCountNotNumber = "it must be a whole number of games from 1 to ";
constexpr std::string_view kCountTooLarge = "a survey runs at most ";
constexpr std::string_view kSeedsOverflow = "the last seed of the survey would be beyond the largest seed, ";
constexpr std::string_view kSurveyWriteError = "The survey could not be written.";

Refusal countRefusal(std::string reason) {
    return Refusal{std::string(kBadCount), std::move(reason), ErrorKind::imageRefused, true, {}};
}

}  // namespace

std::string surveyPathFor(const std::string& imagePath, const std::string& flags, std::int64_t firstSeed,
                          std::int64_t count, const std::string& ending) {
    std::string suffix = "_survey_";
    suffix += flags;
    suffix += '_';
    suffix += std::to_string(firstSeed);
    suffix += '-';
    suffix += std::to_string(firstSeed + (count - 1));
    suffix += ending;
    return withSuffixForEnding(imagePath, suffix);
}

std::variant<std::int64_t, Refusal> readSurveyCount(const std::string& countText, std::int64_t firstSeed) {
    const std::string range = std::to_string(survey::kMaxSurveyGames);
    std::int64_t count = 0;
    const char* end = countText.data() + countText.size();
    const auto [stop, error] = std::from_chars(countText.data(), end, count);
    const bool digitsOnly = !countText.empty() && countText.find_first_not_of("0123456789") == std::string::npos;
    if (digitsOnly && (error == std::errc::result_out_of_range || (error == std::errc{} && count > survey::kMaxSurveyGames))) {
        return countRefusal(std::string(kCountTooLarge) + range + " games (\"" + countText + "\")");
    }
    if (!digitsOnly || error != std::errc{} || stop != end || count < 1) {
        return countRefusal(std::string(kCountNotNumber) + range + " (\"" + countText + "\")");
    }
    if (firstSeed > std::numeric_limits<std::int64_t>::max() - (count - 1)) {
        return countRefusal(std::string(kSeedsOverflow) + std::to_string(std::numeric_limits<std::int64_t>::max()) +
                            ": choose a smaller first seed or fewer games");
    }
    return count;
}

std::variant<SurveyRange, Refusal> checkSurveyInputs(const std::string& imagePath, const std::string& flags,
                                                    const std::string& firstSeedText, const std::string* countText) {
    if (auto refused = checkPath(imagePath)) {
        return std::move(*refused);
    }
    if (auto refused = checkFlags(flags)) {
        return std::move(*refused);
    }
    auto seed = readSeed(firstSeedText);
    if (auto* refused = std::get_if<Refusal>(&seed)) {
        return std::move(*refused);
    }
    SurveyRange range{std::get<std::int64_t>(seed), 0};
    if (countText != nullptr) {
        auto count = readSurveyCount(*countText, range.firstSeed);
        if (auto* refused = std::get_if<Refusal>(&count)) {
            return std::move(*refused);
        }
        range.count = std::get<std::int64_t>(count);
    }
    return range;
}

SurveyOutcome survey(const SurveyRequest& request) {
    SurveyOutcome outcome;
    auto checked = checkSurveyInputs(request.imagePath, request.flags, request.firstSeedText, &request.countText);
    if (auto* refused = std::get_if<Refusal>(&checked)) {
        outcome.refusal = std::move(*refused);
        return outcome;
    }
    outcome.firstSeed = std::get<SurveyRange>(checked).firstSeed;
    outcome.count = std::get<SurveyRange>(checked).count;

    BrimvaleGenerator reader;
    auto input = readImage(reader, request.imagePath);
    if (auto* refused = std::get_if<Refusal>(&input)) {
        outcome.refusal = std::move(*refused);
        return outcome;
    }
    const PreparedImage& image = std::get<PreparedImage>(input);
    try {
        outcome.counts = survey::runSurvey(image, request.flags, request.options, outcome.firstSeed, outcome.count,
                                           request.threads, request.progress);
    } catch (const GenerationError& error) {
        outcome.refusal = generationFailure(error.kind(), error.what());
        return outcome;
    } catch (const std::exception& error) {
        outcome.refusal = generationFailure(ErrorKind::internal, error.what());
        return outcome;
    }
    if (!outcome.counts) {
        outcome.cancelled = true;
        return outcome;
    }
    outcome.summary = survey::surveySummary(*outcome.counts);
    outcome.jsonPath = surveyPathFor(request.imagePath, request.flags, outcome.firstSeed, outcome.count, ".json");
    outcome.htmlPath = surveyPathFor(request.imagePath, request.flags, outcome.firstSeed, outcome.count, ".html");
    const std::pair<const std::string&, std::string> files[] = {
        {outcome.jsonPath, survey::surveyJson(*outcome.counts)},
        {outcome.htmlPath, survey::surveyHtml(*outcome.counts, image.asRead())},
    };
    for (const auto& [path, text] : files) {
        if (auto problem = writeTextBesideOutput(request.imagePath, path, text)) {
            outcome.refusal = Refusal{std::string(kSurveyWriteError), std::move(*problem), ErrorKind::fileSystem, true, {}};
            return outcome;
        }
        outcome.written.push_back(path);
    }
    return outcome;
}

}  // namespace brimvale::workflow
