#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

#include "core/version.h"
#include "window/window_services.h"

class QNetworkAccessManager;
class QWidget;

namespace brimvale {

// The version the update check compares the feed with (see core/version.h).
inline constexpr const char* kApplicationVersion = kUpdateCheckVersion.data();
inline constexpr const char* kApplicationName = "Brimvale Randomizer";
// Items of the feed for another system (sparkle:os) are not offered here.
inline constexpr const char* kFeedOperatingSystem = "linux";
inline constexpr qint64 kLargestFeed = 1024 * 1024;
inline constexpr int kFeedTimeoutMs = 20000;

// Compares two version texts the way appcast feeds number their releases:
// runs of digits compare as numbers, runs of letters as text, a number is
// newer than letters at the same place (1.0 > 1.0b1), and an extra number
// part makes a version newer (1.10.1 > 1.10). Returns -1, 0 or 1.
int compareVersions(const QString& a, const QString& b);

// The newest release an appcast feed offers.
struct AppcastItem {
    QString version;         // what is compared (sparkle:version)
    QString displayVersion;  // what the player reads (sparkle:shortVersionString, else version)
    QUrl downloadLink;       // the item's web page, else its enclosure; http(s) only
};

struct AppcastParse {
    bool readable = false;              // a well-formed RSS feed
    std::optional<AppcastItem> newest;  // nothing when it offers no release for this system
    QString problem;                    // why it is not readable
};

// Reads an appcast feed (RSS 2.0 with the Sparkle namespace); any content is
// tolerated.
AppcastParse parseAppcast(const QByteArray& feed);

// How one update check ended.
enum class UpdateOutcome { newerVersion, upToDate, feedUnreachable, feedUnreadable };

// The update check: registered at start-up with the application's details
// and the feed address, checked silently once, checked with messages when
// the player asks, and cleaned up with the window. The network request runs
// in the background; the window is never blocked. A silent check tells the
// player only about a newer version; a check on demand also says that the
// program is up to date or that the feed could not be reached or read.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    UpdateCheck(std::shared_ptr<MessageSink> messages, QWidget* window);
    ~UpdateCheck() override;

    void setAppDetails(const QString& makerName, const QString& applicationName, const QString& applicationVersion);
    void setAppcastUrl(const QUrl& feed);
    void init();
    void checkWithoutUi();
    void checkWithUi();
    void cleanup();

    bool checking() const { return reply_ != nullptr; }

signals:
    void finished(brimvale::UpdateOutcome outcome);

private:
    void start(bool withUi);
    void replyFinished();
    void report(UpdateOutcome outcome, const QString& detail, const AppcastItem* item);

    std::shared_ptr<MessageSink> messages_;
    QPointer<QWidget> window_;
    QString makerName_;
    QString applicationName_;
    QString applicationVersion_;
    QUrl feed_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    bool withUi_ = false;
    bool tooLarge_ = false;
};

}  // namespace brimvale
