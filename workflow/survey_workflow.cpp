/*
 * Checks a survey's inputs, runs it and writes its three files beside the image. checkSurveyInputs
 * applies the door's game checks through checkRequest and then readSurveyCount. survey then reads
 * the image and runs the games with the caller's threads and progress callback. For a finished
 * run, or a cancelled one that is kept, it names the files with surveyPathFor and writes JSON, CSV
 * and HTML in that order through one OutputSet. Any failure stops the work at that point and comes
 * back as the outcome's refusal.
 */
#include "workflow/survey_workflow.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <span>
#include <exception>
#include <limits>
#include <utility>

#include "core/image_file.h"
#include "core/output_names.h"
#include "workflow/door.h"

namespace brimvale::workflow {

namespace {

constexpr std::string_view kBadCount = "The number of games to survey is not valid.";
constexpr std::string_view kCountNotNumber = "It must be a whole number of games from 1 to ";
constexpr std::string_view kCountTooLarge = "A survey runs at most ";
constexpr std::string_view kSeedsOverflow = "The last seed of the survey would be beyond the largest seed, ";
constexpr std::string_view kSurveyWriteError = "The survey could not be written.";

// Writes one of the survey's files, never over an existing file: one that
// holds these very bytes already is left as it is (the same survey made
// again); another is refused, naming it.
std::optional<std::string> writeSurveyFile(OutputSet& outputs, const std::string& path, const std::string& text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    auto problem = outputs.write(path, std::span<const std::uint8_t>(data, text.size()), Replace::never);
    if (!problem) {
        return std::nullopt;
    }
    std::error_code ec;
    // symlink_status does not follow a link, so only a plain file is compared; when the status
    // cannot be read it is not a regular file, and the write's own problem is returned.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) {
        return problem;
    }
    const ImageFileRead there = readImageFile(path, "a survey");
    // Identical bytes mean the same survey made again, so the file is added to the set as if it
    // had been written.
    if (there.bytes && std::equal(there.bytes->begin(), there.bytes->end(), text.begin(), text.end())) {
        outputs.add(path);
        return std::nullopt;
    }
    return "The file " + path + " is there already and holds another survey: move it away and run the survey again.";
}

Refusal countRefusal(std::string reason) {
    return Refusal{std::string(kBadCount), std::move(reason), ErrorKind::imageRefused, true, {}};
}

}  // namespace

std::string surveyPathFor(const std::string& imagePath, const std::string& flags, const GameOptions& options,
                          std::int64_t firstSeed, std::int64_t count, const std::string& ending) {
    std::string suffix = "_survey_";
    suffix += flags;
    if (options.musicChange) {
        suffix += "_music";
    }
    if (options.tunicColor != 0) {
        suffix += "_colour";
        suffix += std::to_string(options.tunicColor);
    }
    suffix += '_';
    suffix += std::to_string(firstSeed);
    suffix += '-';
    // count - 1 is bracketed so the sum never passes the largest seed, which readSurveyCount
    // checked. Example: flags "AB", music on, colour 3, seeds from 10, count 5 and ".json" give
    // "_survey_AB_music_colour3_10-14.json".
    suffix += std::to_string(firstSeed + (count - 1));
    suffix += ending;
    return withSuffixForEnding(imagePath, suffix);
}

std::variant<std::int64_t, Refusal> readSurveyCount(const std::string& countText, std::int64_t firstSeed,
                                                    std::int64_t mostGames) {
    // The caller's limit is held to 1..kMaxSurveyGames before it is used or named in a message.
    mostGames = std::clamp<std::int64_t>(mostGames, 1, survey::kMaxSurveyGames);
    const std::string range = std::to_string(mostGames);
    std::int64_t count = 0;
    const char* end = countText.data() + countText.size();
    const auto [stop, error] = std::from_chars(countText.data(), end, count);
    const bool digitsOnly = !countText.empty() && countText.find_first_not_of("0123456789") == std::string::npos;
    // A text of digits only that is too big, either past int64 or past the limit, is refused as
    // too large; with a limit of 1000, "5000" gets that message.
    if (digitsOnly && (error == std::errc::result_out_of_range || (error == std::errc{} && count > mostGames))) {
        return countRefusal(std::string(kCountTooLarge) + range + " games, not \"" + countText + "\".");
    }
    // Anything else wrong is refused as not a number: a sign, blanks or other characters ("-3", "
    // 5", "12a"), or a value below 1 such as "0".
    if (!digitsOnly || error != std::errc{} || stop != end || count < 1) {
        return countRefusal(std::string(kCountNotNumber) + range + ", not \"" + countText + "\".");
    }
    // The check is a subtraction so that it cannot overflow itself: a first seed at the maximum
    // allows a count of only 1.
    if (firstSeed > std::numeric_limits<std::int64_t>::max() - (count - 1)) {
        return countRefusal(std::string(kSeedsOverflow) + std::to_string(std::numeric_limits<std::int64_t>::max()) +
                            ": choose a smaller first seed or fewer games.");
    }
    return count;
}

std::variant<CheckedSurvey, Refusal> checkSurveyInputs(const std::string& imagePath, const GameSettings& settings,
                                                      std::optional<SwitchSet> switches, const std::string* countText,
                                                      std::int64_t mostGames) {
    GenerateRequest game{ImagePath{imagePath}, settings};
    game.switches = switches;
    GenerateOutcome checked;
    CheckedSurvey survey;
    // checkRequest fills both the outcome and survey.options; on failure, its refusal is the one
    // returned.
    if (!checkRequest(game, checked, survey.options)) {
        return std::move(*checked.refusal);
    }
    survey.firstSeed = checked.seed;
    survey.flags = std::move(checked.flags);
    survey.flagsAdvice = std::move(checked.flagsAdvice);
    // A null countText skips the count and leaves it at 0.
    if (countText != nullptr) {
        auto count = readSurveyCount(*countText, survey.firstSeed, mostGames);
        if (auto* refused = std::get_if<Refusal>(&count)) {
            return std::move(*refused);
        }
        survey.count = std::get<std::int64_t>(count);
    }
    return survey;
}

SurveyOutcome survey(const SurveyRequest& request) {
    SurveyOutcome outcome;
    auto checking = checkSurveyInputs(request.imagePath, request.settings, request.switches, &request.countText);
    if (auto* refused = std::get_if<Refusal>(&checking)) {
        outcome.refusal = std::move(*refused);
        return outcome;
    }
    const CheckedSurvey& checked = std::get<CheckedSurvey>(checking);
    outcome.flagsAdvice = checked.flagsAdvice;
    outcome.firstSeed = checked.firstSeed;
    outcome.count = checked.count;

    BrimvaleGenerator reader;
    auto input = readImage(reader, request.imagePath);
    if (auto* refused = std::get_if<Refusal>(&input)) {
        outcome.refusal = std::move(*refused);
        return outcome;
    }
    const PreparedImage& image = std::get<PreparedImage>(input);
    try {
        outcome.counts = survey::runSurvey(image, checked.flags, checked.options, outcome.firstSeed, outcome.count,
                                           request.threads, request.progress);
    } catch (const GenerationError& error) {
        outcome.refusal = generationFailure(error.kind(), error.what());
        return outcome;
    } catch (const std::exception& error) {
        outcome.refusal = generationFailure(ErrorKind::internal, error.what());
        return outcome;
    }
    // No counts, or fewer games than asked for, means the progress callback cancelled the run;
    // without keepWhenCancelled nothing is written.
    if (!outcome.counts || outcome.counts->games < outcome.count) {
        outcome.cancelled = true;
        if (!outcome.counts || !request.keepWhenCancelled) {
            return outcome;
        }
    }
    // Files are named by the games made: a run of 100 from seed 5 cancelled after 40 is named
    // "_5-44".
    outcome.made = outcome.counts->games;
    outcome.summary = survey::surveySummary(*outcome.counts);
    const auto pathFor = [&](const std::string& ending) {
        return surveyPathFor(request.imagePath, checked.flags, checked.options, outcome.firstSeed, outcome.made,
                             ending);
    };
    outcome.jsonPath = pathFor(".json");
    outcome.csvPath = pathFor(".csv");
    outcome.htmlPath = pathFor(".html");
    OutputSet outputs(request.imagePath);  // sweeps the folder's stale temporaries first
    // All three texts are built before the first write, and the paths are references into outcome.
    const std::pair<const std::string&, std::string> files[] = {
        {outcome.jsonPath, survey::surveyJson(*outcome.counts)},
        {outcome.csvPath, survey::surveyCsv(*outcome.counts)},
        {outcome.htmlPath, survey::surveyHtml(*outcome.counts, image.asRead())},
    };
    for (const auto& [path, text] : files) {
        // The first failed write stops the loop, so written lists only the files before it.
        if (auto problem = writeSurveyFile(outputs, path, text)) {
            outcome.refusal = Refusal{std::string(kSurveyWriteError), std::move(*problem), ErrorKind::fileSystem, true, {}};
            return outcome;
        }
        outcome.written.push_back(path);
    }
    return outcome;
}

}  // namespace brimvale::workflow
