/*
 * Checks an appcast feed for a newer release. start sends one GET through the
 * QNetworkAccessManager made by init; replyFinished takes the finished reply; parseAppcast reads
 * its items through readItem and keeps the one compareVersions ranks highest; report turns the
 * outcome into a message and the finished signal. Only one request runs at a time: reply_ marks
 * it, and withUi_ says whether outcomes other than a newer version are told. setAppDetails and
 * setAppcastUrl come before a check, and init before any request can be sent.
 */
#include "window/update_check.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWidget>
#include <QXmlStreamReader>

#include <vector>

namespace brimvale {

namespace {

// The kinds of run splitVersion cuts a version into; where kinds differ, compareVersions ranks
// number above separator and both above text.
enum class PartType { number, text, separator };

struct VersionPart {
    PartType type;
    QString text;
};

// Any Unicode digit counts as a number, and only '.' and whitespace separate, so '-' or '+' fall
// into text.
PartType typeOf(QChar c) {
    if (c.isDigit()) {
        return PartType::number;
    }
    if (c == u'.' || c.isSpace()) {
        return PartType::separator;
    }
    return PartType::text;
}

// "1.10b2" gives 1 . 10 b 2: runs of one kind, each separator on its own.
std::vector<VersionPart> splitVersion(const QString& version) {
    std::vector<VersionPart> parts;
    for (const QChar c : version) {
        const PartType type = typeOf(c);
        // Separators never merge, so "1..2" keeps two separator parts and still lines up part by
        // part with other versions.
        if (!parts.empty() && parts.back().type == type && type != PartType::separator) {
            parts.back().text += c;
        } else {
            parts.push_back({type, QString(c)});
        }
    }
    return parts;
}

// Compares digit runs of any length without converting them, so no overflow. Leading zeros go,
// keeping one digit ("000" is "0"); then the longer run is larger, and runs of equal length
// compare character by character. "010" against "9": "10" has two digits, so 1.
int compareNumbers(QString a, QString b) {
    while (a.size() > 1 && a.front() == u'0') {
        a.remove(0, 1);
    }
    while (b.size() > 1 && b.front() == u'0') {
        b.remove(0, 1);
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The namespace the version, short version and os elements and attributes must carry to be read.
const QString kSparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// Only absolute http or https addresses with a host become download links; a relative path or
// another scheme is dropped.
bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty();
}

struct RawItem {
    QString version;
    QString shortVersion;
    QString os;
    QUrl link;
    QUrl enclosure;
};

// Reads the children of one item up to its end tag; unknown elements are skipped whole, so nested
// content is never mistaken for an item's value.
void readItem(QXmlStreamReader& xml, RawItem& item) {
    while (xml.readNextStartElement()) {
        const bool sparkle = xml.namespaceUri() == kSparkleNamespace;
        const auto name = xml.name();
        // The enclosure's attributes replace what version elements gave earlier, and later version
        // elements are skipped because the field is no longer empty: the enclosure wins whatever
        // the order.
        if (name == u"enclosure" && xml.namespaceUri().isEmpty()) {
            const auto attributes = xml.attributes();
            item.enclosure = QUrl(attributes.value(QStringLiteral("url")).toString().trimmed());
            if (attributes.hasAttribute(kSparkleNamespace, QStringLiteral("version"))) {
                item.version = attributes.value(kSparkleNamespace, QStringLiteral("version")).toString().trimmed();
            }
            if (attributes.hasAttribute(kSparkleNamespace, QStringLiteral("shortVersionString"))) {
                item.shortVersion =
                    attributes.value(kSparkleNamespace, QStringLiteral("shortVersionString")).toString().trimmed();
            }
            if (attributes.hasAttribute(kSparkleNamespace, QStringLiteral("os"))) {
                item.os = attributes.value(kSparkleNamespace, QStringLiteral("os")).toString().trimmed();
            }
            xml.skipCurrentElement();
        } else if (name == u"link" && xml.namespaceUri().isEmpty()) {
            item.link = QUrl(xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
        } else if (sparkle && name == u"version") {
            // The first version element is kept; a duplicate is skipped.
            if (item.version.isEmpty()) {
                item.version = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            } else {
                xml.skipCurrentElement();
            }
        } else if (sparkle && name == u"shortVersionString") {
            if (item.shortVersion.isEmpty()) {
                item.shortVersion = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            } else {
                xml.skipCurrentElement();
            }
        } else if (sparkle && name == u"os") {
            // Unlike the version, a later os element or attribute replaces an earlier one.
            item.os = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
}

}  // namespace

// Walks both part lists side by side and decides at the first part that differs; only when one
// list runs out does length matter. Two separators always compare equal, so "1.0" and "1 0" are
// the same version.
int compareVersions(const QString& a, const QString& b) {
    const auto partsA = splitVersion(a);
    const auto partsB = splitVersion(b);
    const std::size_t common = std::min(partsA.size(), partsB.size());
    for (std::size_t i = 0; i < common; ++i) {
        const VersionPart& x = partsA[i];
        const VersionPart& y = partsB[i];
        if (x.type == y.type) {
            if (x.type == PartType::number) {
                // "1.9" against "1.10": the third parts 9 and 10 decide, giving -1.
                if (const int c = compareNumbers(x.text, y.text); c != 0) {
                    return c;
                }
            } else if (x.type == PartType::text) {
                // Text compares by character code with case counting, so "B" sorts before "a".
                if (const int c = x.text.compare(y.text); c != 0) {
                    return c < 0 ? -1 : 1;
                }
            }
            continue;
        }
        // Different kinds at the same place: letters mark a pre-release, so
        // anything else is newer; a number is newer than a separator.
        if (x.type == PartType::text) {
            return -1;
        }
        if (y.type == PartType::text) {
            return 1;
        }
        return x.type == PartType::number ? 1 : -1;
    }
    if (partsA.size() == partsB.size()) {
        return 0;
    }
    // The longer one goes on: with letters it is a pre-release of the
    // shorter (1.0b1 < 1.0), otherwise a later release (1.0.1 > 1.0).
    const bool aLonger = partsA.size() > partsB.size();
    const auto& rest = aLonger ? partsA : partsB;
    bool restHasNumber = false;
    // "1.0" against "1.0b1": 1 . 0 match, and the longer one's rest b 1 holds text, so 1. "1.0."
    // against "1.0": the rest is one separator, so 0.
    for (std::size_t i = common; i < rest.size(); ++i) {
        if (rest[i].type == PartType::text) {
            return aLonger ? -1 : 1;
        }
        restHasNumber = restHasNumber || rest[i].type == PartType::number;
    }
    if (!restHasNumber) {
        return 0;  // only a trailing separator
    }
    return aLonger ? 1 : -1;
}

// Reads the feed as a stream: the root must be rss, every channel under it is searched for items,
// and other elements are skipped whole. Items without a version or with another os are passed
// over; an item naming no os counts for every system.
AppcastParse parseAppcast(const QByteArray& feed) {
    AppcastParse result;
    QXmlStreamReader xml(feed);
    // An empty or broken document fails here with the reader's own error; a well-formed one with
    // another root gets the fixed text.
    if (!xml.readNextStartElement() || xml.name() != u"rss") {
        result.problem = xml.hasError() ? xml.errorString() : QStringLiteral("The feed is not an RSS document.");
        return result;
    }
    bool sawChannel = false;
    std::optional<AppcastItem> newest;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"channel") {
            xml.skipCurrentElement();
            continue;
        }
        sawChannel = true;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"item") {
                xml.skipCurrentElement();
                continue;
            }
            RawItem raw;
            readItem(xml, raw);
            if (raw.version.isEmpty() ||
                (!raw.os.isEmpty() && raw.os.compare(QLatin1String(kFeedOperatingSystem), Qt::CaseInsensitive) != 0)) {
                continue;
            }
            AppcastItem item;
            item.version = raw.version;
            item.displayVersion = raw.shortVersion.isEmpty() ? raw.version : raw.shortVersion;
            // The link is preferred to the enclosure; with neither a web address the link stays
            // empty.
            if (isWebAddress(raw.link)) {
                item.downloadLink = raw.link;
            } else if (isWebAddress(raw.enclosure)) {
                item.downloadLink = raw.enclosure;
            }
            // Strictly newer only: of items with equal versions the first in the feed is kept.
            if (!newest || compareVersions(item.version, newest->version) > 0) {
                newest = item;
            }
        }
    }
    // A reading error anywhere, even after good items, makes the whole feed unreadable and drops
    // what was found.
    if (xml.hasError()) {
        result.problem = xml.errorString();
        return result;
    }
    if (!sawChannel) {
        result.problem = QStringLiteral("The feed has no channel.");
        return result;
    }
    // A channel with no fitting item still reads: newest stays empty and the check ends up to
    // date.
    result.readable = true;
    result.newest = newest;
    return result;
}

// Parented to the window, so it is destroyed with it.
UpdateCheck::UpdateCheck(std::shared_ptr<MessageSink> messages, QWidget* window)
    : QObject(window), messages_(std::move(messages)), window_(window) {}

// A request still under way is abandoned without a report.
UpdateCheck::~UpdateCheck() { cleanup(); }

void UpdateCheck::setAppDetails(const QString& makerName, const QString& applicationName,
                                const QString& applicationVersion) {
    makerName_ = makerName;
    applicationName_ = applicationName;
    applicationVersion_ = applicationVersion;
}

void UpdateCheck::setAppcastUrl(const QUrl& feed) { feed_ = feed; }

void UpdateCheck::init() {
    // A second call keeps the first manager; without init every check ends at once as
    // feedUnreachable.
    if (network_ == nullptr) {
        network_ = new QNetworkAccessManager(this);
    }
}

void UpdateCheck::checkWithoutUi() { start(false); }

void UpdateCheck::checkWithUi() { start(true); }

// Abandons the request without a report or finished signal. reply_ is cleared first so checking()
// is false at once, and disconnecting before abort keeps the finished signal abort emits from
// reaching replyFinished. Nothing happens when no request runs.
void UpdateCheck::cleanup() {
    if (reply_ != nullptr) {
        QNetworkReply* reply = reply_;
        reply_.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// A call while a request runs sends nothing new; it only widens who is told.
void UpdateCheck::start(bool withUi) {
    if (reply_ != nullptr) {
        withUi_ = withUi_ || withUi;  // the check under way reports to the player too
        return;
    }
    // A fresh check reports as asked, so a silent check after one on demand stays silent.
    withUi_ = withUi;
    // With no manager or feed the outcome comes at once: a silent check shows nothing but still
    // emits finished.
    if (network_ == nullptr || !feed_.isValid() || feed_.isEmpty()) {
        report(UpdateOutcome::feedUnreachable, QStringLiteral("No update feed is configured."), nullptr);
        return;
    }
    QNetworkRequest request(feed_);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      applicationName_ + u'/' + applicationVersion_ + QStringLiteral(" (") + makerName_ + u')');
    // Qt aborts the transfer when no data moves for 20000 ms; the error then reaches replyFinished
    // as unreachable.
    request.setTransferTimeout(kFeedTimeoutMs);
    // Reset per request so an earlier size abort does not carry over.
    tooLarge_ = false;
    reply_ = network_->get(request);
    // kLargestFeed is 1048576 bytes: at a progress report past it, say 1048577, the flag is set
    // and the transfer aborted, and the abort's finished signal leads to replyFinished. The
    // announced total is ignored; only bytes received count.
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kLargestFeed && reply_ != nullptr) {
            tooLarge_ = true;
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::finished, this, &UpdateCheck::replyFinished);
}

void UpdateCheck::replyFinished() {
    QNetworkReply* reply = reply_;
    // Cleared before reporting, so checking() is false when finished is emitted and a check
    // started from that signal sends a new request.
    reply_.clear();
    if (reply == nullptr) {
        return;
    }
    // The reply is still emitting finished, so it is deleted later rather than now.
    reply->deleteLater();
    // Checked before the error, because the size abort leaves an error that would otherwise read
    // as an unreachable server.
    if (tooLarge_) {
        report(UpdateOutcome::feedUnreadable, QStringLiteral("The feed is larger than any update feed should be."),
               nullptr);
        return;
    }
    // Any network error, an HTTP error status included, counts as unreachable, with Qt's error
    // text as the detail.
    if (reply->error() != QNetworkReply::NoError) {
        report(UpdateOutcome::feedUnreachable, reply->errorString(), nullptr);
        return;
    }
    const AppcastParse parsed = parseAppcast(reply->readAll());
    if (!parsed.readable) {
        report(UpdateOutcome::feedUnreadable, parsed.problem, nullptr);
    } else if (parsed.newest && compareVersions(parsed.newest->version, applicationVersion_) > 0) {
        report(UpdateOutcome::newerVersion, {}, &*parsed.newest);
    } else {
        report(UpdateOutcome::upToDate, {}, nullptr);
    }
}

// Turns an outcome into at most one message and one finished signal. A newer version is told even
// on a silent check; other outcomes only on demand. With no sink nothing is shown, but finished
// still comes.
void UpdateCheck::report(UpdateOutcome outcome, const QString& detail, const AppcastItem* item) {
    const bool tell = outcome == UpdateOutcome::newerVersion || withUi_;
    if (tell && messages_ != nullptr) {
        Message message;
        message.caption = applicationName_;
        message.detail = detail;
        switch (outcome) {
            case UpdateOutcome::newerVersion:
                // item is set here: replyFinished passes one only with newerVersion.
                message.text = QStringLiteral("A new version of %1 is available: %2 (you have %3).")
                                   .arg(applicationName_, item->displayVersion, applicationVersion_);
                if (!item->downloadLink.isEmpty()) {
                    message.text += QStringLiteral("\n\nYou can download it from:\n") +
                                    item->downloadLink.toString(QUrl::FullyEncoded);
                    message.link = item->downloadLink;
                }
                break;
            case UpdateOutcome::upToDate:
                message.text = QStringLiteral("You have the latest version of %1 (%2).")
                                   .arg(applicationName_, applicationVersion_);
                break;
            case UpdateOutcome::feedUnreachable:
                message.text = QStringLiteral(
                    "The update check could not reach the update server.  Please check your "
                    "internet connection and try again later.");
                break;
            case UpdateOutcome::feedUnreadable:
                message.text = QStringLiteral(
                    "The update check could not read the update information from the server.  "
                    "Please try again later.");
                break;
        }
        // notify does not wait for the player, so the signal follows at once.
        messages_->notify(window_, message);
    }
    // Reset before emitting, so a slot that starts another check begins silent.
    withUi_ = false;
    emit finished(outcome);
}

}  // namespace brimvale
