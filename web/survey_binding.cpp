// The survey in the browser: many games of the player's image and flags
// added up, driven by the page's worker (web/survey-worker.js) a chunk at a
// time so that it can report progress between chunks:
//
//   new SurveySession(image, fileName, flagsText, music, colour, firstSeedText, countText)
//                         the image and the form's settings, checked as the
//                         command line's --survey checks them; refusal()
//                         says why a session will not run ({message, reason},
//                         both empty when it runs)
//   session.advance(n)    makes up to n more games; the games done in all
//   session.done(), total(), finished()
//   session.json(), summary(), html()
//                         the survey as the command line writes and prints it
//   session.fileName(ending)
//                         the name the command line gives the file beside
//                         the image (ending ".json" or ".html")
//   session.itemPicture(item)
//                         the worlds' maps with one item's places shaded and
//                         the bar chart of its worlds (an HTML fragment)
//   itemChoices()         [{item, name}] the items to choose from, in order
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/generation_error.h"
#include "core/image_identity.h"
#include "survey/survey.h"
#include "ui/flags_code.h"
#include "workflow/generate_workflow.h"
#include "workflow/survey_workflow.h"

namespace brimvale::web {

namespace {

using emscripten::val;

// The bytes of a Uint8Array, copied in one go.
std::vector<std::uint8_t> bytesOfArray(const val& array) {
    std::vector<std::uint8_t> bytes(array["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}

class SurveySession {
public:
    SurveySession(const val& image, const std::string& fileName, const std::string& flagsText, bool music,
                  int colour, const std::string& firstSeedText, const std::string& countText)
        : fileName_(fileName) {
        // The flags read as the page's flags box reads a typed code.
        FlagsCode code;
        code.setMusic(music);
        code.setFlagsBoxFocused(true);
        code.setFlagsText(flagsText);
        code.setFlagsBoxFocused(false);
        const std::string& flags = code.flagsText();
        if (auto refused = workflow::checkPathAndFlags(fileName, flags)) {
            refusal_ = std::move(*refused);
            return;
        }
        const auto seed = workflow::readSeed(firstSeedText);
        if (const auto* refused = std::get_if<workflow::Refusal>(&seed)) {
            refusal_ = *refused;
            return;
        }
        const auto count = workflow::readSurveyCount(countText, std::get<std::int64_t>(seed));
        if (const auto* refused = std::get_if<workflow::Refusal>(&count)) {
            refusal_ = *refused;
            return;
        }
        if (!image.instanceof (val::global("Uint8Array"))) {
            refusal_ = workflow::generationFailure(ErrorKind::fileSystem, "The image was not given as bytes.");
            return;
        }
        image_ = std::make_unique<PreparedImage>(prepareImage(bytesOfArray(image)));
        guarded([&] {
            run_ = std::make_unique<survey::SurveyRun>(*image_, flags, code.options(colour),
                                                       std::get<std::int64_t>(seed), std::get<std::int64_t>(count));
            // The first game now: an image the generator refuses is refused at once.
            run_->advance(1);
        });
    }

    val refusal() const {
        val r = val::object();
        r.set("message", refusal_ ? refusal_->message : std::string());
        r.set("reason", refusal_ ? refusal_->reason : std::string());
        return r;
    }

    double advance(double games) {
        if (!run_ || refusal_) return done();
        guarded([&] { run_->advance(static_cast<std::int64_t>(games)); });
        return done();
    }
    bool finished() const { return refusal_.has_value() || (run_ && run_->finished()); }
    double done() const { return run_ ? static_cast<double>(run_->done()) : 0.0; }
    double total() const { return run_ ? static_cast<double>(run_->total()) : 0.0; }
    // The first seed as digits: a seed may be larger than a JavaScript number holds exactly.
    std::string firstSeed() const { return run_ ? std::to_string(counts().firstSeed) : std::string(); }

    std::string json() const { return usable() ? survey::surveyJson(counts()) : std::string(); }
    std::string summary() const { return usable() ? survey::surveySummary(counts()) : std::string(); }
    std::string html() const { return usable() ? survey::surveyHtml(counts(), image_->asRead()) : std::string(); }
    std::string itemPicture(int item) const {
        if (!usable() || item < 0 || item > 0xFF) return {};
        return survey::surveyItemPicture(counts(), image_->asRead(), static_cast<std::uint8_t>(item));
    }
    std::string fileName(const std::string& ending) const {
        if (!run_) return {};
        return workflow::surveyPathFor(fileName_, counts().flags, counts().firstSeed, run_->total(), ending);
    }

private:
    // Runs work; a game that cannot be made refuses the session with the
    // generation's message and reason.
    template <class Work>
    void guarded(Work work) {
        try {
            work();
        } catch (const GenerationError& e) {
            refusal_ = workflow::generationFailure(e.kind(), e.what());
        } catch (const std::exception& e) {
            refusal_ = workflow::generationFailure(ErrorKind::internal, e.what());
        }
    }
    bool usable() const { return run_ && !refusal_ && run_->finished(); }
    const survey::SurveyCounts& counts() const { return run_->counts(); }

    std::string fileName_;
    std::optional<workflow::Refusal> refusal_;
    std::unique_ptr<PreparedImage> image_;  // the run reads it for every game
    std::unique_ptr<survey::SurveyRun> run_;
};

val itemChoices() {
    val choices = val::array();
    for (const auto& [item, name] : survey::surveyItemChoices()) {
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
                     const std::string&>()
        .function("refusal", &SurveySession::refusal)
        .function("advance", &SurveySession::advance)
        .function("finished", &SurveySession::finished)
        .function("done", &SurveySession::done)
        .function("total", &SurveySession::total)
        .function("firstSeed", &SurveySession::firstSeed)
        .function("json", &SurveySession::json)
        .function("summary", &SurveySession::summary)
        .function("html", &SurveySession::html)
        .function("itemPicture", &SurveySession::itemPicture)
        .function("fileName", &SurveySession::fileName);
    emscripten::function("itemChoices", &itemChoices);
}

}  // namespace brimvale::web
