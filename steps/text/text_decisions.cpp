/*
 * Turns what a letters step placed into a step story. Each letter, Bowser's letter and each king
 * speech becomes a JSON record of place, pool number and a short preview, and those same records
 * give the readable detail lines.
 */
#include "steps/text/text_decisions.h"

#include "steps/decision_story.h"
#include "steps/played_game.h"

namespace brimvale::text {

namespace {

using nlohmann::json;

// Row breaks read as blanks; the first words are enough to tell a text.
std::string preview(std::string_view pooled) {
    // A '#' row break becomes one blank, never two in a row and none at the start: "GO##HOME"
    // reads "GO HOME". Past 40 characters the text is cut and ends in "...", so a 50-character
    // text shows as 43.
    constexpr std::size_t kShown = 40;
    std::string text;
    for (const char c : pooled) {
        if (c != '#') {
            text += c;
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
    }
    if (text.size() > kShown) {
        text = text.substr(0, kShown) + "...";
    }
    return text;
}

json textJson(const std::string& place, const PooledText& t) {
    return {{"place", place}, {"pool", t.pool}, {"text", preview(t.text)}};
}

}  // namespace

StepStory describe(const LetterDecisions& d, const GameNaming&) {
    StepStory story;
    json texts = json::array();
    for (std::size_t k = 0; k < d.letters.size(); ++k) {
        texts.push_back(textJson("letter " + std::to_string(k + 1), d.letters[k]));
    }
    texts.push_back(textJson("Bowser's letter", d.bowserLetter));
    for (std::size_t k = 0; k < d.kingSpeeches.size(); ++k) {
        texts.push_back(textJson("king, World " + std::to_string(k + 1), d.kingSpeeches[k]));
    }
    for (const auto& text : texts) {
        // The pool number is 0-based in the record and shown 1-based, so pool 4 reads as "#5".
        story.details.push_back(text["place"].get<std::string>() + ": #" + std::to_string(text["pool"].get<int>() + 1) +
                                " \"" + text["text"].get<std::string>() + "\"");
    }
    // The brief counts the rounds it took until the speeches fitted.
    story.brief = "new letters and king speeches, " + countOf(d.rounds, "round", "rounds");
    story.decisions = {{"texts", std::move(texts)}, {"rounds", d.rounds}};
    return story;
}

// The played game keeps no texts: the step's own story tells them.
void applyTo(const LetterDecisions&, PlayedGame&, Step) {}

}  // namespace brimvale::text
