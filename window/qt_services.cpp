#include "window/qt_services.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QStandardPaths>

#include <iostream>
#include <optional>
#include <system_error>
#include <variant>

#include "core/image_file.h"
#include "generator/brimvale_generator.h"
#include "workflow/config_folder.h"
#include "window/update_check.h"
#include "workflow/share_link.h"
#include "workflow/window_texts.h"
#include "workflow/generate_workflow.h"

namespace brimvale {

namespace {

QMessageBox* makeBox(QWidget* parent, const Message& message) {
    auto* box = new QMessageBox(message.error ? QMessageBox::Critical : QMessageBox::Information, message.caption,
                                message.text, QMessageBox::Ok, parent);
    if (!message.link.isEmpty()) {
        // The text comes from outside (an update feed): escape it all and
        // make only the checked link clickable.
        const QString address = message.link.toString(QUrl::FullyEncoded);
        QString html = message.text.toHtmlEscaped();
        html.replace(address.toHtmlEscaped(), QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
        html.replace(u'\n', QStringLiteral("<br>"));
        box->setTextFormat(Qt::RichText);
        box->setText(html);
        box->setTextInteractionFlags(Qt::TextBrowserInteraction);
    } else {
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    if (!message.detail.isEmpty()) {
        box->setDetailedText(message.detail);
    }
    if (!message.picture.isNull()) {
        box->setIconPixmap(QPixmap::fromImage(message.picture));
    }
    return box;
}

}  // namespace

void MessageBoxes::show(QWidget* parent, const Message& message) {
    QMessageBox* box = makeBox(parent, message);
    box->exec();
    delete box;
}

void MessageBoxes::notify(QWidget* parent, const Message& message) {
    QMessageBox* box = makeBox(parent, message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

bool MessageBoxes::ask(QWidget* parent, const Message& message) {
    QMessageBox* box = makeBox(parent, message);
    box->setIcon(QMessageBox::Question);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    const bool yes = box->exec() == QMessageBox::Yes;
    delete box;
    return yes;
}

bool DesktopBrowser::open(const QUrl& address) { return QDesktopServices::openUrl(address); }

std::optional<QString> OpenFileDialog::chooseFile(QWidget* parent) {
    const QString chosen = QFileDialog::getOpenFileName(parent, title_, QString(), filter_);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
}

GenerateGame realGenerateGame(std::filesystem::path debugLogPath, std::shared_ptr<Diagnostics> diagnostics,
                              std::vector<KnownImage> knownImages) {
    return [debugLogPath, diagnostics, knownImages](const std::string& fileName, std::int64_t seed,
                                                    const std::string& flags, const GameOptions& options) {
        // The level shuffle writes into a temporary beside the log; the log
        // is put in place whole only when the generation succeeds, so that a
        // failed one leaves the last good log as it was.
        std::optional<TemporaryFile> logScratch;
        if (!debugLogPath.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(debugLogPath.parent_path(), ec);
            logScratch.emplace(debugLogPath.string());
        }
        // The image and spoiler files go beside the input: leftovers of a
        // run that was killed there are removed first.
        const std::filesystem::path input(fileName);
        removeStaleTemporaries(input.has_parent_path() ? input.parent_path() : std::filesystem::path("."));
        BrimvaleGenerator generator;
        if (logScratch && !logScratch->problem()) {
            generator.setDebugLogPath(logScratch->path());
        }
        generator.setDiagnostics(diagnostics.get());
        generator.setKnownImages(knownImages);
        // Gathered every time: the window decides after the generation
        // whether its spoiler box wants it, and gathering changes no byte.
        auto record = std::make_shared<GenerationRecord>();
        generator.setRecord(record.get());
        GenerationResult result;
        const auto read = workflow::readImage(generator, fileName);
        if (const auto* refused = std::get_if<workflow::Refusal>(&read)) {
            result.error = refused->cause;
            result.kind = refused->kind;
            return result;
        }
        const auto game =
            workflow::writeGame(generator, {fileName, std::get<PreparedImage>(read), seed, flags, options},
                                result.output, [](const std::string&) { return true; });
        result.outputPath = game.failure ? std::string() : game.image;
        if (result.outputPath.empty()) {
            result.error = generator.lastError();
            result.kind = generator.lastErrorKind();
        } else {
            if (logScratch && !logScratch->problem()) {
                // The log is the developer's, not the player's: a log that
                // cannot be written leaves the older one and says nothing.
                if (const auto log = readTextFile(logScratch->path())) {
                    writeFileAtomically(debugLogPath.string(),
                                        {reinterpret_cast<const std::uint8_t*>(log->data()), log->size()});
                }
            }
            result.imageNotes = imageNoteLines(generator.inputIdentity());
            result.hashPictures = generator.hashPictures();
            result.record = std::move(record);
        }
        return result;
    };
}

WindowServices programServices() {
    WindowServices services;
    services.messages = std::make_shared<MessageBoxes>();
    services.browser = std::make_shared<DesktopBrowser>();
    services.fileChooser = std::make_shared<OpenFileDialog>();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!base.isEmpty()) {
        services.configFolder = std::filesystem::path(QFile::encodeName(base).toStdString()) / kConfigFolderName;
    }
    // The generator's two diagnostic lines go to the console streams, as
    // they always have: "Reading file" to standard error, "Error opening
    // file." to standard output.
    services.generateGame =
        realGenerateGame(services.configFolder ? *services.configFolder / kDebugLogFileName : std::filesystem::path(),
                         std::make_shared<StreamDiagnostics>(std::cout, std::cerr));
    services.clockSeconds = [] { return QDateTime::currentSecsSinceEpoch(); };
    services.update =
        UpdateDetails{QStringLiteral(BRIMVALE_MAKER_NAME), QString::fromLatin1(kApplicationName),
                      QString::fromLatin1(kApplicationVersion), QUrl(QStringLiteral(BRIMVALE_UPDATE_FEED_URL))};
    services.feedbackFormAddress = QStringLiteral(BRIMVALE_FEEDBACK_FORM_URL);
    services.patchChooser = std::make_shared<OpenFileDialog>(QString::fromUtf8(window::kSelectPatchTitle),
                                                             QStringLiteral("BPS patches (*.bps);;All files (*)"));
    services.pageAddress = QString::fromUtf8(pageAddress());
    return services;
}

}  // namespace brimvale
