#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/game_options.h"
#include "window/window_services.h"

class QWidget;

namespace brimvale {

inline constexpr std::string_view kSurveyButton = "Survey...";
inline constexpr std::string_view kSurveyToolTip =
    "Makes many games of the selected ROM with these flags, from the seed shown on, and writes a report of where "
    "each item and level can end up.";
inline constexpr std::string_view kSurveyCountTitle = "Survey";
inline constexpr std::string_view kSurveyCountLabel = "How many games, from the seed shown on?";
inline constexpr std::string_view kSurveyProgress = "Making the games...";
// While it runs: the games done, the total and the time left (%1 to %3).
inline constexpr std::string_view kSurveyProgressCount = "Making the games: %1 of %2.";
inline constexpr std::string_view kSurveyProgressLeft = "Making the games: %1 of %2, about %3 left.";
inline constexpr std::string_view kSurveyProgressBar = "%v of %m games";
inline constexpr std::string_view kSurveyCancel = "Cancel";
inline constexpr std::string_view kSurveyDone = "The survey is written beside the ROM:";
// Cancelled: the games made (%1) of those asked (%2) are kept.
inline constexpr std::string_view kSurveyPartial = "Partial: %1 of %2 games (cancelled).";
inline constexpr std::string_view kSurveyReportNotOpened =
    "The report could not be opened in a web browser.  You can open this file yourself:";
inline constexpr int kSurveyDefaultCount = 1000;

// What the window hands the survey: the form as "Generate" would take it.
struct SurveyForm {
    std::string imagePath;
    std::string seedText;
    std::string flags;  // the flags box's text
    GameOptions options;
};

// "Survey...": asks how many games, runs the survey on the machine's cores in a
// thread of its own behind a progress dialog whose Cancel stops it (keeping
// the games made, as the survey of their seeds), writes
// the JSON and HTML report beside the ROM and opens the report in the
// player's browser through the window's services. Returns the HTML
// report's path, empty when nothing was written.
std::string runSurveyCommand(QWidget* parent, const WindowServices& services, const SurveyForm& form);

}  // namespace brimvale
