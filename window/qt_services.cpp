/*
 * Puts the window's services on Qt: message boxes, the desktop browser, open-file dialogs, a key
 * prompt and the game generator, gathered into the WindowServices the program runs with by
 * programServices. One box builder, makeBox, serves three ways of showing: show blocks until the
 * box closes and then deletes it, notify returns at once and lets Qt delete the box when it
 * closes, and ask turns it into a Yes/No question. realGenerateGame wraps workflow::generate so
 * that every request it forwards carries the program's own log, diagnostics and known images.
 */
#include "window/qt_services.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QStandardPaths>

#include <iostream>
#include <optional>
#include <system_error>
#include <variant>

#include "workflow/config_folder.h"
#include "window/update_check.h"
#include "workflow/share_link.h"
#include "workflow/window_texts.h"
#include "workflow/door.h"
#include "workflow/messages.h"

namespace brimvale {

namespace {

// Errors get the critical icon and everything else the information icon. The box is made with new
// and parented to the caller's widget; each caller decides when it is deleted.
QMessageBox* makeBox(QWidget* parent, const Message& message) {
    auto* box = new QMessageBox(message.error ? QMessageBox::Critical : QMessageBox::Information, message.caption,
                                message.text, QMessageBox::Ok, parent);
    if (!message.link.isEmpty()) {
        // The text comes from outside (an update feed): escape it all and
        // make only the checked link clickable.
        const QString address = message.link.toString(QUrl::FullyEncoded);
        // The whole text is escaped first, then the escaped address is swapped for an anchor, so
        // only exact appearances of the fully encoded address become links; an & in it becomes
        // &amp; in both, so the two still match.
        QString html = message.text.toHtmlEscaped();
        html.replace(address.toHtmlEscaped(), QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
        // Newlines become <br> after escaping, since rich text would otherwise run the lines
        // together.
        html.replace(u'\n', QStringLiteral("<br>"));
        box->setTextFormat(Qt::RichText);
        box->setText(html);
        box->setTextInteractionFlags(Qt::TextBrowserInteraction);
    } else if (!message.richText.isEmpty()) {
        box->setTextFormat(Qt::RichText);
        box->setText(message.richText);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    } else {
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    if (!message.detail.isEmpty()) {
        box->setDetailedText(message.detail);
    }
    // A picture takes the place of the standard icon.
    if (!message.picture.isNull()) {
        box->setIconPixmap(QPixmap::fromImage(message.picture));
    }
    return box;
}

}  // namespace

void MessageBoxes::show(QWidget* parent, const Message& message) {
    QMessageBox* box = makeBox(parent, message);
    // exec blocks until the box closes, so the box can be deleted right after.
    box->exec();
    delete box;
}

void MessageBoxes::notify(QWidget* parent, const Message& message) {
    QMessageBox* box = makeBox(parent, message);
    // The box outlives this call; Qt deletes it when it is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

bool MessageBoxes::ask(QWidget* parent, const Message& message) {
    QMessageBox* box = makeBox(parent, message);
    // The question icon replaces the one makeBox chose.
    box->setIcon(QMessageBox::Question);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    // Only the Yes button counts as yes; any other way of closing the box answers no.
    const bool yes = box->exec() == QMessageBox::Yes;
    delete box;
    return yes;
}

bool DesktopBrowser::open(const QUrl& address) { return QDesktopServices::openUrl(address); }

std::optional<QString> OpenFileDialog::chooseFile(QWidget* parent) {
    const QString chosen = QFileDialog::getOpenFileName(parent, title_, QString(), filter_);
    // Cancelling the dialog gives an empty name, which becomes nullopt.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
}

GenerateGame realGenerateGame(std::filesystem::path debugLogPath, std::shared_ptr<Diagnostics> diagnostics,
                              std::vector<KnownImage> knownImages) {
    // The lambda keeps its own copies of the path, the image list and the shared pointer, which
    // keeps the diagnostics alive as long as the generator. Each call overwrites the caller's
    // debug log, quiet flag, diagnostics and known images.
    return [debugLogPath, diagnostics, knownImages](const workflow::GenerateRequest& asked) {
        workflow::GenerateRequest request = asked;
        request.debugLog = debugLogPath.string();
        request.quietLog = true;
        request.diagnostics = diagnostics.get();
        request.knownImages = knownImages;
        return workflow::generate(request);
    };
}

WindowServices programServices() {
    WindowServices services;
    services.messages = std::make_shared<MessageBoxes>();
    services.browser = std::make_shared<DesktopBrowser>();
    services.fileChooser = std::make_shared<OpenFileDialog>();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // With no writable config location the config folder stays unset, and the debug log path
    // passed below is empty.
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
    // Patches are chosen among .bps files, race files among .bps and .nes, each with an "All
    // files" choice.
    services.patchChooser = std::make_shared<OpenFileDialog>(QString::fromUtf8(window::kSelectPatchTitle),
                                                             QStringLiteral("BPS patches (*.bps);;All files (*)"));
    services.raceChooser = std::make_shared<OpenFileDialog>(
        QString::fromUtf8(window::kSelectRaceTitle),
        QStringLiteral("Race patches and images (*.bps *.nes);;All files (*)"));
    services.askKey = [](QWidget* parent) -> std::optional<QString> {
        bool ok = false;
        const QString key = QInputDialog::getText(parent, QString::fromUtf8(messages::kCaption),
                                                  QString::fromUtf8(window::kKeyPrompt), QLineEdit::Normal, {}, &ok);
        // Cancelling gives nullopt; an accepted empty key is returned as an empty string.
        return ok ? std::optional(key) : std::nullopt;
    };
    services.pageAddress = QString::fromUtf8(pageAddress());
    return services;
}

}  // namespace brimvale
