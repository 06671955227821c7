// The survey in the browser: many games of the player's image and flags
// added up, driven by the page's worker (web/survey-worker.js) a chunk at a
// time so that it can report progress between chunks:
//
//   new SurveySession(image, fileName, flagsText, music, colour, firstSeedText, countText, mostGames)
//                         the image and the form's settings, checked as the
//                         command line's --survey checks them; refusal()
//                         says why a session will not run ({message, reason},
//                         both empty when it runs)
//   session.advance(n)    makes up to n more games; the games done in all
//   session.done(), total(), finished()
//   session.json(), csv(), summary(), html()
//                         the survey as the command line writes and prints it
//   session.fileName(ending)
//                         the name the command line gives the file beside
//                         the image (ending ".json", ".csv" or ".html")
//   session.itemPicture(item)
//                         the worlds' maps with one item's places shaded and
//                         the bar chart of its worlds (an HTML fragment)
//   itemChoices()         [{item, name}] the items to choose from, in order
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "workflow/survey_session.h"

namespace brimvale::web {

namespace {

using emscripten::val;

// The bytes of a Uint8Array, copied in one go (empty for anything else: the
// image check refuses it).
std::vector<std::uint8_t> bytesOfArray(const val& array) {
    if (!array.instanceof (val::global("Uint8Array"))) return {};
    std::vector<std::uint8_t> bytes(array["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}

// The form's settings, read by the door as a game's.
workflow::SurveySessionRequest requestOf(const val& image, const std::string& fileName, const std::string& flagsText,
                                         bool music, int colour, const std::string& firstSeedText,
                                         const std::string& countText, double mostGames) {
    return {fileName, bytesOfArray(image), {firstSeedText, flagsText, music, colour}, countText,
            static_cast<std::int64_t>(mostGames)};
}

class SurveySession {
public:
    SurveySession(const val& image, const std::string& fileName, const std::string& flagsText, bool music,
                  int colour, const std::string& firstSeedText, const std::string& countText, double mostGames)
        : session_(requestOf(image, fileName, flagsText, music, colour, firstSeedText, countText, mostGames)) {}

    val refusal() const {
        val r = val::object();
        const auto& refused = session_.refusal();
        r.set("message", refused ? refused->message : std::string());
        r.set("reason", refused ? refused->reason : std::string());
        return r;
    }
    double advance(double games) { return static_cast<double>(session_.advance(static_cast<std::int64_t>(games))); }
    bool finished() const { return session_.finished(); }
    double done() const { return static_cast<double>(session_.done()); }
    double total() const { return static_cast<double>(session_.total()); }
    std::string json() const { return session_.json(); }
    std::string csv() const { return session_.csv(); }
    std::string summary() const { return session_.summary(); }
    std::string html() const { return session_.html(); }
    std::string itemPicture(int item) const {
        return item >= 0 && item <= 0xFF ? session_.itemPicture(static_cast<std::uint8_t>(item)) : std::string();
    }
    std::string fileName(const std::string& ending) const { return session_.fileName(ending); }

private:
    workflow::SurveySession session_;
};

val itemChoices() {
    val choices = val::array();
    for (const auto& [item, name] : workflow::surveyItemChoices()) {
        val choice = val::object();
        choice.set("item", item);
        choice.set("name", name);
        choices.call<void>("push", choice);
    }
    return choices;
}

}  // namespace

EMSCRIPTEN_BINDINGS(survey) {
    emscripten::class_<SurveySession>("SurveySession")
        .constructor<const val&, const std::string&, const std::string&, bool, int, const std::string&,
                     const std::string&, double>()
        .function("refusal", &SurveySession::refusal)
        .function("advance", &SurveySession::advance)
        .function("finished", &SurveySession::finished)
        .function("done", &SurveySession::done)
        .function("total", &SurveySession::total)
        .function("json", &SurveySession::json)
        .function("csv", &SurveySession::csv)
        .function("summary", &SurveySession::summary)
        .function("html", &SurveySession::html)
        .function("itemPicture", &SurveySession::itemPicture)
        .function("fileName", &SurveySession::fileName);
    emscripten::function("itemChoices", &itemChoices);
}

}  // namespace brimvale::web
