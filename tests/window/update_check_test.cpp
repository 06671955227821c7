// The update check against a feed server on 127.0.0.1: a newer, an equal and
// a broken feed, a server that is not there, and the version comparison.
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <map>

#include "window/test_services.h"
#include "window/my_form.h"
#include "window/update_check.h"

using namespace brimvale;
using namespace brimvale::test_support;

// Lets UpdateOutcome travel in a QVariant, which is how QSignalSpy stores the finished signal's
// arguments and how the data rows hold a column.
Q_DECLARE_METATYPE(brimvale::UpdateOutcome)

namespace {

// Wraps items in an RSS 2.0 channel that declares the namespace the enclosure attributes use.
// Items are spliced in as raw bytes, with no escaping.
QByteArray feedWith(const QByteArray& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
           "<channel><title>Brimvale Randomizer</title>\n" +
           items + "</channel></rss>\n";
}

// Builds one feed item whose title and enclosure both carry the version. Extra lands between the
// title and the enclosure, which is where a link or a short version string goes.
QByteArray item(const QByteArray& version, const QByteArray& extra = {}) {
    return "<item><title>Version " + version + "</title>" + extra +
           "<enclosure url=\"https://downloads.example.test/brimvale-" + version + ".tar.gz\" sparkle:version=\"" +
           version +
           "\" length=\"100\" type=\"application/octet-stream\"/>"
           "</item>\n";
}

// Serves fixed documents over HTTP/1.1, one request per connection.
class FeedServer : public QObject {
public:
    FeedServer() {
        // The newer feed lists 1.11.0 between two lower versions, so the newest must be found by
        // comparison, not by position. Only that item has a link and a short version string.
        documents["/newer.xml"] = feedWith(item("1.9.0") +
                                           item("1.11.0",
                                                "<link>https://brimvale.example.test/download</link>"
                                                "<sparkle:shortVersionString>1.11</sparkle:shortVersionString>") +
                                           item("1.10.2"));
        documents["/equal.xml"] = feedWith(item("1.10.1") + item("1.9.9"));
        // Cut off in the middle of a tag, so the document is not well-formed.
        documents["/broken.xml"] = "<rss version=\"2.0\"><channel><item><title>Version 9</ti";
        // Its one item has no title and is marked for another operating system, so the feed is
        // readable but offers no release.
        documents["/other-system.xml"] = feedWith(
            "<item><enclosure url=\"https://downloads.example.test/setup.exe\" sparkle:version=\"9.0\" "
            "sparkle:os=\"windows\"/></item>");
        // Port 0 makes the server pick a free port, which url() reads back. A failed QVERIFY here
        // records the failure and only returns from the constructor.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, because one newConnection signal can stand for
            // several.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // The socket is both the sender and the context, so its connections go with it
                // when deleteLater runs after the disconnect.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // Builds the address from the loopback interface, the listening port and the path appended
    // exactly as given.
    QUrl url(const char* path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path)));
    }

    // Tests may replace a document between requests; answer looks the path up in this map at each
    // request.
    std::map<QByteArray, QByteArray> documents;
    // Each whole request head as received, so tests can count requests and check headers.
    QList<QByteArray> requests;
    QTcpServer server;

private:
    // A request can arrive in pieces, so bytes gather per socket until the blank line that ends
    // the head; any body is not awaited. The path is the second space-separated word of the
    // request line: "GET /equal.xml HTTP/1.1" gives /equal.xml.
    void answer(QTcpSocket* socket) {
        QByteArray& pending = buffers[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n")) {
            return;
        }
        requests << pending;
        const QByteArray path = pending.split(' ').value(1);
        const auto found = documents.find(path);
        QByteArray response;
        // An unknown path gets an empty 404, which the "silent, not found" row expects to count as
        // unreachable.
        if (found == documents.end()) {
            response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            response = "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
                       QByteArray::number(found->second.size()) + "\r\nConnection: close\r\n\r\n" + found->second;
        }
        // The buffer entry goes before the write, so it does not outlive the socket.
        // disconnectFromHost waits for the written bytes to go out before closing, which matches
        // the Connection: close header.
        buffers.erase(socket);
        socket->write(response);
        socket->disconnectFromHost();
    }

    // Partial request heads, keyed by socket.
    std::map<QTcpSocket*, QByteArray> buffers;
};

// A port on 127.0.0.1 where nothing listens.
QUrl nowhere() {
    // Listens on a free port and closes it at once, which leaves a port where nothing listens, so
    // the connection is refused instead of hanging.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(port));
}

}  // namespace

class UpdateCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qRegisterMetaType<brimvale::UpdateOutcome>();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
    void versionsCompareAsReleases_data();
    void versionsCompareAsReleases();
    void feedsAreReadTolerantly();
    void checkReportsWhatItFound_data();
    void checkReportsWhatItFound();
    void windowChecksSilentlyAtStartAndOnDemand();
    void closingTheWindowMidCheckIsClean();
};

// Each row's order is the sign of compareVersions(a, b). Numeric parts compare as numbers,
// including ones longer than 64 bits. A missing part ranks lower. A trailing letter suffix marks a
// pre-release that ranks below its plain release.
void UpdateCheckTest::versionsCompareAsReleases_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("equal") << "1.10.1"
                           << "1.10.1" << 0;
    QTest::newRow("numbers, not text") << "1.10.1"
                                       << "1.9.9" << 1;
    QTest::newRow("minor") << "1.11"
                           << "1.10.1" << 1;
    QTest::newRow("patch") << "1.10.2"
                           << "1.10.1" << 1;
    QTest::newRow("extra part") << "1.10.1"
                                << "1.10" << 1;
    QTest::newRow("pre-release") << "1.10.1b1"
                                 << "1.10.1" << -1;
    QTest::newRow("pre-releases") << "1.10.1b2"
                                  << "1.10.1b1" << 1;
    QTest::newRow("leading zeros") << "1.010.1"
                                   << "1.10.1" << 0;
    QTest::newRow("huge number") << "1.100000000000000000000"
                                 << "1.99" << 1;
    QTest::newRow("older major") << "0.99"
                                 << "1.10.1" << -1;
}

void UpdateCheckTest::versionsCompareAsReleases() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    // Both directions are checked, so the comparison must be antisymmetric: "1.9.9" against
    // "1.10.1" has to give -1.
    QCOMPARE(compareVersions(a, b), order);
    QCOMPARE(compareVersions(b, a), -order);
}

void UpdateCheckTest::feedsAreReadTolerantly() {
    FeedServer server;  // only for its documents
    // 1.11.0 wins over 1.10.2, which is listed after it. The display version and the download link
    // come from that item's own elements.
    const AppcastParse newer = parseAppcast(server.documents["/newer.xml"]);
    QVERIFY(newer.readable);
    QVERIFY(newer.newest.has_value());
    QCOMPARE(newer.newest->version, QStringLiteral("1.11.0"));
    QCOMPARE(newer.newest->displayVersion, QStringLiteral("1.11"));
    QCOMPARE(newer.newest->downloadLink, QUrl(QStringLiteral("https://brimvale.example.test/download")));

    // An item for another system counts as no release, not as an unreadable feed.
    const AppcastParse otherSystem = parseAppcast(server.documents["/other-system.xml"]);
    QVERIFY(otherSystem.readable);
    QVERIFY(!otherSystem.newest.has_value());

    // A link that is no web address is not offered; the enclosure is.
    const AppcastParse script = parseAppcast(feedWith(item("2.0", "<link>javascript:alert(1)</link>")));
    // The link is rejected, so the download address falls back to the enclosure's https address.
    QCOMPARE(script.newest->downloadLink.scheme(), QStringLiteral("https"));

    // Empty, binary, HTML, truncated and unclosed documents must each come out unreadable, with a
    // problem text filled in.
    for (const QByteArray& junk : {QByteArray(), QByteArray("\0\xff\x01", 3), QByteArray("<html><body/></html>"),
                                   server.documents["/broken.xml"], QByteArray("<rss><channel><item>")}) {
        const AppcastParse parsed = parseAppcast(junk);
        QVERIFY2(!parsed.readable, junk.constData());
        QVERIFY(!parsed.problem.isEmpty());
    }
}

// Without the UI, only a newer version produces a message. Asked from the UI, every outcome does.
// A 404 and a port with nothing listening both count as unreachable.
void UpdateCheckTest::checkReportsWhatItFound_data() {
    QTest::addColumn<QByteArray>("path");  // empty: nothing listens
    QTest::addColumn<bool>("withUi");
    QTest::addColumn<UpdateOutcome>("outcome");
    QTest::addColumn<QString>("message");  // empty: nothing is shown

    const QString newer = QStringLiteral(
        "A new version of Brimvale Randomizer is available: 1.11 (you have 1.10.1).\n\n"
        "You can download it from:\nhttps://brimvale.example.test/download");
    const QString latest = QStringLiteral("You have the latest version of Brimvale Randomizer (1.10.1).");
    const QString unreachable = QStringLiteral(
        "The update check could not reach the update server.  Please check your internet connection and try "
        "again later.");
    const QString unreadable = QStringLiteral(
        "The update check could not read the update information from the server.  Please try again later.");
    QTest::newRow("silent, newer") << QByteArray("/newer.xml") << false << UpdateOutcome::newerVersion << newer;
    QTest::newRow("silent, equal") << QByteArray("/equal.xml") << false << UpdateOutcome::upToDate << QString();
    QTest::newRow("silent, broken") << QByteArray("/broken.xml") << false << UpdateOutcome::feedUnreadable << QString();
    QTest::newRow("silent, not found") << QByteArray("/missing.xml") << false << UpdateOutcome::feedUnreachable
                                       << QString();
    QTest::newRow("silent, no server") << QByteArray() << false << UpdateOutcome::feedUnreachable << QString();
    QTest::newRow("asked, newer") << QByteArray("/newer.xml") << true << UpdateOutcome::newerVersion << newer;
    QTest::newRow("asked, equal") << QByteArray("/equal.xml") << true << UpdateOutcome::upToDate << latest;
    QTest::newRow("asked, other system") << QByteArray("/other-system.xml") << true << UpdateOutcome::upToDate
                                         << latest;
    QTest::newRow("asked, broken") << QByteArray("/broken.xml") << true << UpdateOutcome::feedUnreadable << unreadable;
    QTest::newRow("asked, no server") << QByteArray() << true << UpdateOutcome::feedUnreachable << unreachable;
}

void UpdateCheckTest::checkReportsWhatItFound() {
    QFETCH(QByteArray, path);
    QFETCH(bool, withUi);
    QFETCH(UpdateOutcome, outcome);
    QFETCH(QString, message);
    FeedServer server;
    auto messages = std::make_shared<RecordedMessages>();
    QWidget window;
    // messages records instead of showing, so the test can read what the check would have said.
    UpdateCheck check(messages, &window);
    check.setAppDetails(QStringLiteral("Test maker"), QStringLiteral("Brimvale Randomizer"), QStringLiteral("1.10.1"));
    // An empty path sends the check to nowhere() instead of FeedServer.
    check.setAppcastUrl(path.isEmpty() ? nowhere() : server.url(path.constData()));
    check.init();
    // The spy exists before the check starts, so the finished signal cannot be missed.
    QSignalSpy finished(&check, &UpdateCheck::finished);

    if (withUi) {
        check.checkWithUi();
    } else {
        check.checkWithoutUi();
    }
    // The check must return at once and work in the background. The spy's wait runs the event loop
    // that also lets FeedServer answer.
    QVERIFY(check.checking());  // runs in the background
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].value<UpdateOutcome>(), outcome);
    if (message.isEmpty()) {
        QVERIFY(messages->entries.empty());
    } else {
        // Exactly one non-blocking message, captioned with the application name given in
        // setAppDetails.
        QCOMPARE(messages->entries.size(), std::size_t{1});
        QCOMPARE(messages->entries[0].message.text, message);
        QCOMPARE(messages->entries[0].message.caption, QStringLiteral("Brimvale Randomizer"));
        QVERIFY(!messages->entries[0].blocking);
    }
    if (!path.isEmpty()) {
        // One request per check, with a User-Agent built from the app details as name/version
        // (maker).
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(server.requests[0].contains("User-Agent: Brimvale Randomizer/1.10.1 (Test maker)"));
    }
}

void UpdateCheckTest::windowChecksSilentlyAtStartAndOnDemand() {
    FeedServer server;
    TestServices services;
    // Building the window with a feed address starts a silent check. Because the feed is newer,
    // even the silent check shows one message, carrying the item's link.
    MyForm form(services.make(std::nullopt, server.url("/newer.xml")));
    QSignalSpy finished(&form.updateCheck(), &UpdateCheck::finished);
    QVERIFY(form.updateCheck().checking());
    QVERIFY(finished.wait(10000));
    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    QCOMPARE(services.messages->entries[0].message.link,
             QUrl(QStringLiteral("https://brimvale.example.test/download")));

    // On demand, against a feed that offers nothing newer.
    server.documents["/newer.xml"] = server.documents["/equal.xml"];
    // The document was swapped to the equal feed before this click. The button runs a check with
    // UI, so "latest version" is reported.
    form.findChild<QPushButton*>(QStringLiteral("checkForUpdates"))->click();
    QVERIFY(finished.wait(10000));
    QCOMPARE(services.messages->entries.size(), std::size_t{2});
    QCOMPARE(services.messages->entries[1].message.text,
             QStringLiteral("You have the latest version of Brimvale Randomizer (1.10.1)."));
    // Two requests in all: the one at start and the one from the button.
    QCOMPARE(server.requests.size(), 2);
}

void UpdateCheckTest::closingTheWindowMidCheckIsClean() {
    // A server that accepts the connection and never answers.
    QTcpServer silent;
    // This server accepts the connection and never answers, so the check is still pending when the
    // form is destroyed at the end of the block.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    TestServices services;
    {
        MyForm form(services.make(std::nullopt,
                                  QUrl(QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(silent.serverPort()))));
        QVERIFY(form.updateCheck().checking());
        // Waiting for the connection makes sure the request was under way when the window goes
        // away.
        QVERIFY(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }, 5000));
    }
    // Gives late events time to run. No message may appear after the window is gone.
    QTest::qWait(50);
    QVERIFY(services.messages->entries.empty());
}

QTEST_MAIN(UpdateCheckTest)
#include "update_check_test.moc"
