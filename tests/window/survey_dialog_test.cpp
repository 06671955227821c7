// "Survey...": the window asks how many games, runs the survey behind a
// progress dialog that stays responsive and can be cancelled, writes the
// report beside the ROM and opens it; the numbers are the command line's.
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "core/crc32.h"
#include "core/image_identity.h"
#include "window/test_services.h"
#include "support/run_process.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "window/my_form.h"

using namespace brimvale;
using namespace brimvale::test_support;

namespace {

template <class W>
W* child(QWidget& form, const char* name) {
    auto* widget = form.findChild<W*>(QString::fromLatin1(name));
    if (!widget) qFatal("no %s", name);
    return widget;
}

// Calls act on the first dialog of type D with that name once it shows
// (the survey's dialogs are modal: the test cannot reach them otherwise),
// watching for it as long as owner lives.
template <class D>
void whenShown(QObject& owner, const char* name, std::function<void(D*)> act) {
    auto* timer = new QTimer(&owner);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<D*>(widget);
            if (dialog && dialog->isVisible() && dialog->objectName() == QLatin1String(name)) {
                timer->stop();
                act(dialog);
                return;
            }
        }
    });
    timer->start(5);
}

void answerCount(QObject& owner, int count) {
    whenShown<QInputDialog>(owner, "surveyCount", [count](QInputDialog* ask) {
        ask->setIntValue(count);
        ask->accept();
    });
}

struct Window {
    QObject watchers;  // the test's timers that answer the dialogs
    TempFolder folder;
    TestServices services;
    MyForm form{services.make(std::nullopt)};
    std::filesystem::path image = folder.write("game.nes", buildSyntheticImage(3));

    Window(const QString& seed, const QString& flags) {
        child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(image.string()));
        child<QLineEdit>(form, "seed")->setText(seed);
        child<QLineEdit>(form, "flagNumber")->setText(flags);
    }
    void survey() { child<QPushButton>(form, "survey")->click(); }
};

}  // namespace

class SurveyDialogTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheCommandLinesSurveyAndOpensTheReport();
    void cancelStopsItAndTheWindowStaysResponsive();
    void refusalsAreSaidBeforeTheCountIsAsked_data();
    void refusalsAreSaidBeforeTheCountIsAsked();
};

void SurveyDialogTest::writesTheCommandLinesSurveyAndOpensTheReport() {
    Window window(QStringLiteral("77"), QStringLiteral("JYHGV"));
    answerCount(window.watchers, 60);
    window.survey();

    const std::string stem = "game_survey_JYHGV_77-136";
    QCOMPARE(window.folder.fileNames(),
             (std::vector<std::string>{"game.nes", stem + ".csv", stem + ".html", stem + ".json"}));
    const auto html = window.folder.path() / (stem + ".html");
    QCOMPARE(window.services.browser->opened,
             (std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(html.string()))}));
    QCOMPARE(window.services.messages->entries.size(), std::size_t{1});
    const Message& told = window.services.messages->entries[0].message;
    QVERIFY(!told.error);
    QVERIFY(told.text.contains(QString::fromStdString(html.string())));
    // The summary names the image by the CRC-32 a generation's note gives: the whole file's.
    QVERIFY(told.text.contains(QString::fromStdString(unknownImageLine(crc32(readFile(window.image))))));
    // The summary as tables: its columns stay columns.
    QVERIFY(told.richText.contains(QStringLiteral("<table")));
    QVERIFY(told.richText.contains(QStringLiteral("Levels moved per game")));

    // The command line's survey of the same image, flags and seeds: the same bytes.
    TempFolder cliFolder;
    const auto cliImage = cliFolder.write("game.nes", readFile(window.image));
    const auto ran = runProcess({cliProgram().string(), "--rom", cliImage.string(), "--seed", "77", "--flags",
                                 "JYHGV", "--survey", "60"});
    QVERIFY(ran);
    QVERIFY2(ran->exitCode == 0, ran->output.c_str());
    for (const char* ending : {".json", ".csv"}) {
        QVERIFY(readFile(cliFolder.path() / (stem + ending)) == readFile(window.folder.path() / (stem + ending)));
    }
}

void SurveyDialogTest::cancelStopsItAndTheWindowStaysResponsive() {
    Window window(QStringLiteral("1"), QStringLiteral("JYHGV"));
    answerCount(window.watchers, 1000000);
    // The window's own timers go on while the survey runs; Cancel stops it
    // once it has moved.
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    clock.start(10);
    int shownValue = 0;
    QString shownLabel;
    whenShown<QProgressDialog>(window.watchers, "surveyProgress", [&shownValue, &shownLabel](QProgressDialog* progress) {
        auto* wait = new QTimer(progress);
        QObject::connect(wait, &QTimer::timeout, progress, [progress, wait, &shownValue, &shownLabel] {
            if (progress->value() > 0) {
                shownValue = progress->value();
                shownLabel = progress->labelText();
                wait->stop();
                progress->findChild<QPushButton*>()->click();
            }
        });
        wait->start(5);
    });
    QElapsedTimer took;
    took.start();
    window.survey();
    QVERIFY2(took.elapsed() < 60000, "Cancel stopped the survey");
    QVERIFY(shownValue > 0);
    // The count done and the total, not a percentage.
    QVERIFY2(shownLabel.startsWith(QStringLiteral("Making the games: ")) &&
                 shownLabel.contains(QLocale().toString(1000000LL)),
             qPrintable(shownLabel));
    QVERIFY(ticks > 3);
    // What was made is kept, as the survey of its seeds, and said to be partial.
    QCOMPARE(window.services.messages->entries.size(), std::size_t{1});
    const Message& told = window.services.messages->entries[0].message;
    QVERIFY2(told.text.startsWith(QStringLiteral("Partial: ")), qPrintable(told.text));
    QVERIFY(told.text.contains(QLocale().toString(1000000LL) + QStringLiteral(" games (cancelled).")));
    const std::vector<std::string> files = window.folder.fileNames();
    QCOMPARE(files.size(), std::size_t{4});
    QVERIFY2(files[1].rfind("game_survey_JYHGV_1-", 0) == 0 && files[1].size() > 4 &&
                 files[1].substr(files[1].size() - 4) == ".csv",
             files[1].c_str());
    QCOMPARE(window.services.browser->opened.size(), std::size_t{1});
}

void SurveyDialogTest::refusalsAreSaidBeforeTheCountIsAsked_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<bool>("asked");
    QTest::newRow("not a .nes name") << "game.txt" << "1" << false;
    QTest::newRow("seed with a letter") << "" << "12a" << false;
    QTest::newRow("no such file") << "missing.nes" << "1" << true;
}

void SurveyDialogTest::refusalsAreSaidBeforeTheCountIsAsked() {
    QFETCH(QString, path);
    QFETCH(QString, seed);
    QFETCH(bool, asked);
    Window window(seed, QStringLiteral("JYHGV"));
    if (!path.isEmpty()) {
        child<QLineEdit>(window.form, "fileName")
            ->setText(QString::fromStdString((window.folder.path() / path.toStdString()).string()));
    }
    bool wasAsked = false;
    whenShown<QInputDialog>(window.watchers, "surveyCount", [&wasAsked](QInputDialog* ask) {
        wasAsked = true;
        ask->setIntValue(5);
        ask->accept();
    });
    window.survey();
    QCOMPARE(wasAsked, asked);
    QCOMPARE(window.services.messages->entries.size(), std::size_t{1});
    QVERIFY(window.services.messages->entries[0].message.error);
    QVERIFY(window.services.browser->opened.empty());
    QCOMPARE(window.folder.fileNames(), std::vector<std::string>{"game.nes"});
}

QTEST_MAIN(SurveyDialogTest)
#include "survey_dialog_test.moc"
