#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_options.h"
#include "steps/patches/hash_symbols.h"
#include "workflow/door.h"

class QWidget;

namespace brimvale {

// One message for the player: a caption, the text, and optionally a detail
// (the reason behind a failure) and an address the player may open.
struct Message {
    QString caption;
    QString text;
    QString detail;
    QUrl link;
    QImage picture;      // shown in place of the icon when set
    bool error = false;  // shown with the error icon in place of the information icon
    QString richText = {};  // the program's own HTML (tables), shown in place of text when set
};

// Where the window's messages go. The program shows message boxes with one
// OK button and the information icon; tests record them instead.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the message and returns once the player has closed it.
    virtual void show(QWidget* parent, const Message& message) = 0;
    // Shows the message without waiting for it to be closed.
    virtual void notify(QWidget* parent, const Message& message) = 0;
    // Asks the message as a question with Yes and No buttons and returns
    // whether the player answered yes. A sink that cannot ask takes it as no.
    virtual bool ask(QWidget*, const Message&) { return false; }
};

// Opens an address in the player's default web browser; false when it cannot.
class Browser {
public:
    virtual ~Browser() = default;
    virtual bool open(const QUrl& address) = 0;
};

// The open-file dialog of "Select ROM": the chosen file's full path, or
// nothing when the player cancels.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> chooseFile(QWidget* parent) = 0;
};

// One press of "Generate": the request the window gathered, through the
// door every front end takes, with a fresh generator each time.
using GenerateGame = std::function<workflow::GenerateOutcome(const workflow::GenerateRequest& request)>;

// The values the update check registers with.
struct UpdateDetails {
    QString makerName;
    QString applicationName;
    QString applicationVersion;
    QUrl feedAddress;  // empty: no update check at all
};

// Everything the window reaches outside itself through. The program uses
// programServices(); tests replace what they watch.
struct WindowServices {
    std::shared_ptr<MessageSink> messages;
    std::shared_ptr<Browser> browser;
    std::shared_ptr<FileChooser> fileChooser;
    GenerateGame generateGame;
    // The folder of the settings file and the debug log; nothing when the
    // platform has no configuration folder.
    std::optional<std::filesystem::path> configFolder;
    std::function<std::int64_t()> clockSeconds;  // seconds since 1970-01-01 UTC
    UpdateDetails update;
    QString feedbackFormAddress;
    // The open-file dialog of "Apply Patch"; nothing: the button does nothing.
    std::shared_ptr<FileChooser> patchChooser;
    // The open-file dialog of "Open Race" (a race patch or a raced image),
    // and the question that asks for the race's key; nothing: the button
    // does nothing.
    std::shared_ptr<FileChooser> raceChooser;
    std::function<std::optional<QString>(QWidget* parent)> askKey;
    // Where the page is served: the success message offers the link to the
    // game's settings there. Empty: no link.
    QString pageAddress;
};

// The services of the real program: message boxes, the desktop's browser,
// the file dialog, BrimvaleGenerator, the per-user configuration folder, the
// system clock and the configured update feed and feedback form.
WindowServices programServices();

// The generation the program runs: the door, writing the developer's debug
// log to debugLogPath (none when empty) and the diagnostic lines to
// diagnostics (none when null), knowing the dumps of knownImages.
GenerateGame realGenerateGame(std::filesystem::path debugLogPath, std::shared_ptr<Diagnostics> diagnostics = nullptr,
                              std::vector<KnownImage> knownImages = {kKnownImages.begin(), kKnownImages.end()});

}  // namespace brimvale
