/*
 * Wraps one survey so a caller can run it a chunk at a time. The constructor runs
 * checkSurveyInputs: a refusal there is stored and leaves run_ empty. Otherwise the image is
 * prepared and a SurveyRun is built and advanced by one game inside guarded, which turns any
 * exception into refusal_. After that, advance, done and total go through run_, and the report
 * methods give empty text until the run has finished with no refusal.
 */
#include "workflow/survey_session.h"

#include <exception>
#include <variant>

#include "core/generation_error.h"
#include "core/image_identity.h"
#include "survey/survey.h"
#include "workflow/survey_workflow.h"

namespace brimvale::workflow {

SurveySession::SurveySession(SurveySessionRequest request)
    : fileName_(std::move(request.fileName)) {
    // No switches are passed, so the flags text is read as typed; the count text is checked
    // against the request's own limit.
    auto checking =
        checkSurveyInputs(fileName_, request.settings, std::nullopt, &request.countText, request.mostGames);
    if (auto* refused = std::get_if<Refusal>(&checking)) {
        refusal_ = std::move(*refused);
        return;
    }
    CheckedSurvey& checked = std::get<CheckedSurvey>(checking);
    flags_ = std::move(checked.flags);
    options_ = checked.options;
    firstSeed_ = checked.firstSeed;
    image_ = std::make_unique<PreparedImage>(prepareImage(std::move(request.image)));
    guarded([&] {
        run_ = std::make_unique<survey::SurveyRun>(*image_, flags_, options_, firstSeed_, checked.count);
        // The first game now: an image the generator refuses is refused at once.
        run_->advance(1);
    });
}

SurveySession::~SurveySession() = default;

// Runs work; a game that cannot be made refuses the session with the
// generation's message and reason.
template <class Work>
void SurveySession::guarded(Work work) {
    try {
        work();
    } catch (const GenerationError& e) {
        refusal_ = generationFailure(e.kind(), e.what());
    } catch (const std::exception& e) {
        refusal_ = generationFailure(ErrorKind::internal, e.what());
    }
}

std::int64_t SurveySession::advance(std::int64_t games) {
    // After a refusal no more games are made, but the games done so far are still reported.
    if (run_ && !refusal_) {
        guarded([&] { run_->advance(games); });
    }
    return done();
}

bool SurveySession::finished() const { return refusal_.has_value() || (run_ && run_->finished()); }
std::int64_t SurveySession::done() const { return run_ ? run_->done() : 0; }
std::int64_t SurveySession::total() const { return run_ ? run_->total() : 0; }
// finished() is true on a refusal too; this one also needs the run complete and no refusal, which
// every report below depends on.
bool SurveySession::usable() const { return run_ && !refusal_ && run_->finished(); }

std::string SurveySession::json() const { return usable() ? survey::surveyJson(run_->counts()) : std::string(); }
std::string SurveySession::csv() const { return usable() ? survey::surveyCsv(run_->counts()) : std::string(); }
std::string SurveySession::summary() const {
    return usable() ? survey::surveySummary(run_->counts()) : std::string();
}
std::string SurveySession::html() const {
    return usable() ? survey::surveyHtml(run_->counts(), image_->asRead()) : std::string();
}
std::string SurveySession::itemPicture(std::uint8_t item) const {
    return usable() ? survey::surveyItemPicture(run_->counts(), image_->asRead(), item) : std::string();
}
std::string SurveySession::fileName(const std::string& ending) const {
    // The name uses the run's full total, not the games done.
    return run_ ? surveyPathFor(fileName_, flags_, options_, firstSeed_, run_->total(), ending) : std::string();
}

std::vector<std::pair<std::uint8_t, std::string>> surveyItemChoices() { return survey::surveyItemChoices(); }

}  // namespace brimvale::workflow
