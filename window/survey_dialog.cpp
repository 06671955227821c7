/*
 * Runs "Survey...": it checks the form, asks how many games to make, runs the survey on a worker
 * thread behind a progress dialog, and then reports where the report files were written. The
 * worker and the GUI thread share three atomics: the games done, a cancel request and a finished
 * flag. A timer on a local event loop reads these atomics to update the dialog and to end the
 * wait. The outcome, and any exception the worker catches, are read only after the worker thread
 * has been joined.
 */
#include "window/survey_dialog.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QInputDialog>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <optional>
#include <thread>
#include <variant>

#include "workflow/flags_code.h"
#include "workflow/generate_workflow.h"
#include "workflow/messages.h"
#include "workflow/survey_workflow.h"

namespace brimvale {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// The reverse of QFile::encodeName, so paths from the workflow show in the player's own
// characters.
QString pathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// How often the progress dialog looks at the survey's progress.
constexpr int kProgressPollMs = 40;

// The number of games, or nothing when the player cancels.
std::optional<std::int64_t> askCount(QWidget* parent) {
    QInputDialog ask(parent);
    ask.setObjectName(QStringLiteral("surveyCount"));
    ask.setWindowTitle(qs(kSurveyCountTitle));
    ask.setLabelText(qs(kSurveyCountLabel));
    ask.setInputMode(QInputDialog::IntInput);
    // QInputDialog takes int, so the survey's maximum is capped at INT_MAX.
    ask.setIntRange(1, static_cast<int>(std::min<std::int64_t>(survey::kMaxSurveyGames, INT_MAX)));
    ask.setIntValue(kSurveyDefaultCount);
    if (ask.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return ask.intValue();
}

// "n of N", and the time left once a second's worth of games tells it.
QString progressText(std::int64_t done, std::int64_t total, qint64 elapsedMs) {
    // The default locale groups the digits, for example 1,000.
    const QLocale locale;
    const QString doneText = locale.toString(static_cast<qlonglong>(done));
    const QString totalText = locale.toString(static_cast<qlonglong>(total));
    // Under a second, or with nothing done yet, only the count is shown; this also keeps done from
    // being divided by when it is 0.
    if (done <= 0 || elapsedMs < 1000) {
        return qs(kSurveyProgressCount).arg(doneText, totalText);
    }
    // Time per game so far times the games left: 250 of 1000 done after 10,000 ms gives 10 s × 750
    // / 250 = 30 s.
    const double leftSeconds = static_cast<double>(elapsedMs) / 1000.0 * static_cast<double>(total - done) /
                               static_cast<double>(done);
    const auto rounded = static_cast<qlonglong>(leftSeconds + 0.5);
    // Under 120 s the estimate shows in seconds, at least 1; from there it shows in minutes
    // rounded to the nearest, so 150 s gives (150 + 30) / 60 = 3 min.
    const QString left = rounded < 120 ? QStringLiteral("%1 s").arg(std::max<qlonglong>(rounded, 1))
                                       : QStringLiteral("%1 min").arg((rounded + 30) / 60);
    return qs(kSurveyProgressLeft).arg(doneText, totalText, left);
}

// Runs the survey in a thread of its own while the progress dialog shows
// how far it is; Cancel asks it to stop. The window's events go on meanwhile.
workflow::SurveyOutcome runWithProgress(QWidget* parent, workflow::SurveyRequest request, std::int64_t count) {
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    // Called on the worker thread: it records the games done and returns false once Cancel is
    // asked for, so the survey can stop. The total it is given is not used. Its captured locals
    // outlive the thread, because the thread is joined before returning.
    request.progress = [&](std::int64_t gamesDone, std::int64_t) {
        done.store(gamesDone, std::memory_order_relaxed);
        return !cancelled.load(std::memory_order_relaxed);
    };

    // The count fits in an int because askCount caps it at INT_MAX.
    QProgressDialog dialog(qs(kSurveyProgress), qs(kSurveyCancel), 0, static_cast<int>(count), parent);
    dialog.setObjectName(QStringLiteral("surveyProgress"));
    // The bar tells the count, not a percentage; the label the time left.
    auto* bar = new QProgressBar(&dialog);
    bar->setFormat(qs(kSurveyProgressBar));
    dialog.setBar(bar);
    // The range is set again after the new bar is in place.
    dialog.setRange(0, static_cast<int>(count));
    dialog.setWindowTitle(qs(kSurveyCountTitle));
    dialog.setWindowModality(Qt::WindowModal);
    // The dialog shows at once. Reaching the maximum neither hides nor resets it, so it stays up
    // until the loop ends.
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);

    workflow::SurveyOutcome outcome;
    std::exception_ptr fault;
    // Every exception is caught and passed to the GUI thread to be rethrown after the join;
    // finished is set only after the outcome has been written.
    std::thread worker([&] {
        try {
            outcome = workflow::survey(request);
        } catch (...) {
            fault = std::current_exception();
        }
        finished = true;
    });
    // The local loop keeps the window handling events while the worker runs.
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    std::int64_t shown = 0;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Its Cancel button, Escape or closing it.
        if (dialog.wasCanceled()) {
            // Cancel only raises the flag; polling goes on until the survey next reports progress
            // and stops.
            cancelled = true;
        } else if (const std::int64_t now = done.load(std::memory_order_relaxed); now > shown) {
            shown = now;  // never backwards
            // The label first: a modal dialog's setValue lets events run.
            dialog.setLabelText(progressText(now, count, clock.elapsed()));
            dialog.setValue(static_cast<int>(now));
        }
        // The finished flag is checked on every tick, whether or not Cancel was pressed.
        if (finished) {
            loop.quit();
        }
    });
    poll.start(kProgressPollMs);
    loop.exec();
    // The join comes before outcome or fault is read.
    worker.join();
    if (fault) {
        std::rethrow_exception(fault);
    }
    return outcome;
}

}  // namespace

// Returns the HTML report's path, or an empty string when there is a refusal, a failure, or
// nothing at all was made.
std::string runSurveyCommand(QWidget* parent, const WindowServices& services, const SurveyForm& form) {
    const QString caption = qs(messages::kCaption);
    // Without a message sink nothing is shown.
    const auto tell = [&](const QString& text, const QString& detail, bool error) {
        if (services.messages) {
            services.messages->show(parent, Message{caption, text, detail, {}, {}, error});
        }
    };
    const auto refuse = [&](const workflow::Refusal& refused) {
        tell(qs(refused.message), QString::fromStdString(refused.reason), true);
        return std::string();
    };
    // What would refuse the survey is said before the player is asked anything.
    const GameSettings settings{form.seedText, form.flags, form.options.musicChange, form.options.tunicColor};
    if (const auto checked =
            workflow::checkSurveyInputs(form.imagePath, settings, switchesOf(form.options), nullptr);
        std::holds_alternative<workflow::Refusal>(checked)) {
        return refuse(std::get<workflow::Refusal>(checked));
    }
    const std::optional<std::int64_t> count = askCount(parent);
    if (!count) {
        return {};
    }

    workflow::SurveyRequest request;
    request.imagePath = form.imagePath;
    request.settings = settings;
    request.switches = switchesOf(form.options);
    request.countText = std::to_string(*count);
    // A cancelled survey keeps the games made so far and writes its report on them.
    request.keepWhenCancelled = true;
    workflow::SurveyOutcome outcome;
    try {
        outcome = runWithProgress(parent, std::move(request), *count);
    } catch (const std::exception& e) {
        tell(qs(messages::kUnexpectedError), QString::fromUtf8(e.what()), true);
        return {};
    }
    if (outcome.refusal) {
        return refuse(*outcome.refusal);
    }
    // Cancelled before anything was written: nothing is said.
    if (outcome.cancelled && outcome.written.empty()) {
        return {};
    }

    const QString paths = pathText(outcome.jsonPath) + "\n" + pathText(outcome.csvPath) + "\n" +
                          pathText(outcome.htmlPath);
    // Cancelled, what was made is kept and said to be part of the survey asked.
    const QString partial =
        outcome.cancelled ? qs(kSurveyPartial).arg(QLocale().toString(static_cast<qlonglong>(outcome.made)),
                                                   QLocale().toString(static_cast<qlonglong>(outcome.count)))
                          : QString();
    QString text = (partial.isEmpty() ? QString() : partial + "\n\n") + qs(kSurveyDone) + "\n\n" + paths;
    // With no browser, or when opening fails, the report's path is added to both texts so the
    // player can open it.
    const bool opened =
        services.browser && services.browser->open(QUrl::fromLocalFile(pathText(outcome.htmlPath)));
    QString notOpened;
    if (!opened) {
        notOpened = qs(kSurveyReportNotOpened) + "\n" + pathText(outcome.htmlPath);
        text += "\n\n" + notOpened;
    }
    text += "\n\n" + QString::fromStdString(outcome.summary);
    // The same, with the summary as tables, so that its columns stay columns.
    const auto paragraph = [](const QString& plain) {
        return "<p>" + plain.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + "</p>";
    };
    QString richText = (partial.isEmpty() ? QString() : paragraph(partial)) + paragraph(qs(kSurveyDone)) +
                       paragraph(paths);
    if (!notOpened.isEmpty()) {
        richText += paragraph(notOpened);
    }
    // Without counts the rich text has no summary. With MessageBoxes, rich text takes the place of
    // the plain text in the box.
    if (outcome.counts) {
        richText += QString::fromStdString(survey::surveySummaryHtml(*outcome.counts));
    }
    if (services.messages) {
        Message done{qs(messages::kCaption), text, {}, {}, {}, false};
        done.richText = richText;
        services.messages->show(parent, done);
    }
    return outcome.htmlPath;
}

}  // namespace brimvale
