// The main window on the offscreen platform: its controls and start-up, the
// settings it restores, the flags rules in the live check boxes, the Generate
// command, Select ROM, New Seed, Feedback and Apply Patch.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "core/bps_patch.h"
#include "core/crc32.h"
#include "core/diagnostics.h"
#include "core/image_file.h"
#include "core/image_identity.h"
#include "core/race_seal.h"
#include "core/version.h"
#include "generator/brimvale_generator.h"
#include "window/test_services.h"
#include "steps/patches/hash_symbols.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "support/in_memory.h"
#include "steps/overworld/world_routes.h"
#include "workflow/door.h"
#include "workflow/flags_code.h"
#include "workflow/messages.h"
#include "workflow/received_patch.h"
#include "window/my_form.h"
#include "window/tool_tip_timing.h"
#include "window/update_check.h"

using namespace brimvale;
using namespace brimvale::test_support;

namespace {

// The fewest levels line the door says beside the hash, from the output
// image alone.
std::string fewestLevelsOf(const std::vector<std::uint8_t>& output) {
    // checkWorldRoutes works on the finished image alone. A world that cannot be finished keeps an
    // empty entry, which fewestLevelsLine renders in its own way.
    const auto routes = overworld::checkWorldRoutes(RomImage(output), {}).routes;
    std::array<std::optional<int>, 8> fewest;
    for (std::size_t w = 0; w < routes.size(); ++w) {
        if (routes[w].finishable) fewest[w] = routes[w].panels;
    }
    return workflow::fewestLevelsLine(fewest);
}

// The switches as the window shows them: check box, bit of the code,
// generateGame parameter, caption and page (0 Stages, 1 Enemies, 2 Items).
struct SwitchRow {
    // The check box's objectName in the window.
    const char* box;
    // The bit in the flags code. Bit 15 has no row, so no box sets it.
    int bit;
    // The name looked up in kSwitchParameters by parameterIndex.
    const char* parameter;
    const char* caption;
    // The tab index in tabControl1 whose page holds the box.
    int page;
};

// 24 rows for the 24 switch boxes. The 25th generateGame switch is musicChange, which has its own
// box and no bit in the code.
constexpr std::array<SwitchRow, 24> kSwitchRows{{
    {"lostLevels", 0, "lostLevels", "Add Lost Levels", 0},
    {"koopaKidHP", 1, "randomKoopaKidHP", "Randomize Koopa Kid HP", 1},
    {"hammerBros", 2, "randomHammerBros", "Randomize Hammer Bros", 1},
    {"shuffleCastleItems", 3, "shuffleCastleItems", "Randomize Castle Items", 2},
    {"shuffleWarpZones", 4, "shuffleWarpZones", "Shuffle Warp Zones", 0},
    {"shuffleToadHouses", 5, "shuffleToadItems", "Shuffle Toad Houses", 2},
    {"shuffleNGame", 6, "shuffleNGame", "Shuffle N Game", 2},
    {"shuffleHammerBrosItems", 7, "shuffleHammerItems", "Shuffle chest Items", 2},
    {"shuffleFortresses", 8, "shuffleForts", "Shuffle Fortresses", 0},
    {"shuffleCastles", 9, "shuffleCastles", "Shuffle Castles", 0},
    {"shuffleRegularStages", 10, "shuffleStages", "Shuffle Regular Stages", 0},
    {"koopaQuake", 11, "koopaQuake", "Randomize Koopa Earthquakes", 1},
    {"removeAutos", 12, "removeAutos", "Remove Some Autoscrollers", 0},
    {"randomizeEnemies", 13, "changeEnemies", "Randomize Enemies", 1},
    {"randomizeNGamePrizes", 14, "nGamePrizes", "Randomize N Game Prizes", 2},
    {"pipeSwaps", 16, "pipeSwap", "Shuffle Overworld Pipes", 0},
    {"removeShipAutoscrollers", 17, "koopaShipNoScroll", "Remove Ship Autoscrollers", 0},
    {"shuffleWorldOrder", 18, "worldOrder", "Shuffle World Order", 0},
    {"warpless", 19, "warpless", "Remove Warp Whistles", 2},
    {"anchorSwap", 20, "anchorSwap", "Randomize Anchor Ability", 2},
    {"hammerLocks", 21, "hammerLocks", "Let Hammer Break Locks", 2},
    {"shuffleWorld8Ships", 22, "shuffleShips", "Shuffle World 8 Ships", 0},
    {"randomizeItemBlocks", 23, "randomizeItemBlocks", "Randomize Item Blocks", 2},
    {"hammerLevels", 24, "hammerLevel", "Random Hammer Bros Levels", 0},
}};

// Finds a child by object name. A missing control ends the whole run through qFatal, because every
// later step would use a null pointer.
template <class W>
W* child(QWidget& form, const char* name) {
    auto* widget = form.findChild<W*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        qFatal("The window has no control named %s", name);
    }
    return widget;
}

QCheckBox* box(QWidget& form, const char* name) { return child<QCheckBox>(form, name); }
QLineEdit* flagsBox(QWidget& form) { return child<QLineEdit>(form, "flagNumber"); }

// The names of the ticked switches in table order, then the music box and
// the spoiler box when ticked.
QStringList tickedBoxes(QWidget& form) {
    // The comparisons rely on this order: table order, not tab or screen order.
    QStringList names;
    for (const auto& row : kSwitchRows) {
        if (box(form, row.box)->isChecked()) {
            names << QString::fromLatin1(row.box);
        }
    }
    if (box(form, "changeMusic")->isChecked()) {
        names << QStringLiteral("changeMusic");
    }
    if (box(form, "writeSpoiler")->isChecked()) {
        names << QStringLiteral("writeSpoiler");
    }
    return names;
}

// Every switch box except left, in table order. The tournament code JYHGV ticks exactly this set
// when left is shuffleWarpZones.
QStringList allSwitchesBut(const char* left) {
    QStringList names;
    for (const auto& row : kSwitchRows) {
        if (qstrcmp(row.box, left) != 0) {
            names << QString::fromLatin1(row.box);
        }
    }
    return names;
}

// Converts using the view's size, so a view without a terminating null converts whole.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The seed expected at start and from New Seed. The low 32 bits of the clock seed a 64-bit
// Mersenne Twister, and its first draw is reduced below 10^12, so the seed has at most 12 digits.
std::int64_t expectedProposal(std::int64_t seconds) {
    std::mt19937_64 engine(static_cast<std::uint32_t>(seconds));
    return static_cast<std::int64_t>(engine() % 1000000000000ULL);
}

// Creates missing folders first. Binary mode writes the line ends exactly as given, which the
// "windows line ends" row relies on.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::string readText(const std::filesystem::path& file) {
    const auto bytes = readFile(file);
    return {bytes.begin(), bytes.end()};
}

// The position of parameter in kSwitchParameters, which is generateGame's argument order. An
// unknown name ends the run.
int parameterIndex(const char* parameter) {
    for (std::size_t i = 0; i < kSwitchParameters.size(); ++i) {
        if (qstrcmp(kSwitchParameters[i].name, parameter) == 0) {
            return static_cast<int>(i);
        }
    }
    qFatal("unknown parameter %s", parameter);
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartShowsTheDefaults();
    void controlsHaveTheirTextsPagesAndTips();
    void tabOrderFollowsTheTabIndexes();
    void settingsAreRestoredAtStart_data();
    void settingsAreRestoredAtStart();
    void typingDecodesNothingUntilTheFocusLeaves();
    void clicksApplyTheEnablingRules();
    void decodingRunsTheRulesBitByBit();
    void tournamentSetsItsFlagsOnly();
    void presetsSetTheirFlagsAsTyped();
    void aTextReadAsAnotherCodeIsSaid();
    void generateRefusesOrRuns_data();
    void generateRefusesOrRuns();
    void settingsWriteFailureStopsGenerate();
    void generateReportsTheGeneratorsResult_data();
    void generateReportsTheGeneratorsResult();
    void faultInsideTheGeneratorIsReported();
    void unsafeFlagsAreRefusedBeforeAnythingIsWritten_data();
    void unsafeFlagsAreRefusedBeforeAnythingIsWritten();
    void settingsKeepTheTextsAsTheyStand();
    void everySwitchReachesItsParameter();
    void colourListGivesItsIndex();
    void realGenerationThroughTheWindow();
    void knownImageShowsItsOwnSymbolPictures();
    void aSpoilerThatCannotBeWrittenIsReported();
    void theDebugLogIsWrittenWholeForAGameMadeOnly();
    void badImagesThroughTheWindow_data();
    void badImagesThroughTheWindow();
    void selectRomAndNewSeed();
    void feedbackLinkCarriesSeedAndFlags();
    void feedbackWithoutBrowserSaysSo();
    void successOffersTheLinkWhenThePageIsKnown();
    void applyPatchWritesTheGameBesideTheRom();
    void raceIsMadeAppliedAndOpenedAndTodaySetsTheDatesGame();
};

void WindowTest::firstStartShowsTheDefaults() {
    TempFolder folder;
    TestServices services;
    // The settings folder is named but not created; the check below expects it to still be missing
    // after start.
    MyForm form(services.make(folder.path() / "BrimvaleRandomizer"));

    QCOMPARE(form.windowTitle(), QStringLiteral("Brimvale Randomizer v1.1.1"));
    QCOMPARE(flagsBox(form)->text(), QStringLiteral("0"));
    QVERIFY(tickedBoxes(form).isEmpty());
    for (const auto& row : kSwitchRows) {
        // Lost levels and the World 8 ships start greyed out, because the switches that enable
        // them (regular stages; stages or fortresses) are off.
        const bool greyed = qstrcmp(row.box, "lostLevels") == 0 || qstrcmp(row.box, "shuffleWorld8Ships") == 0;
        QVERIFY2(box(form, row.box)->isEnabled() != greyed, row.box);
    }
    auto* colours = child<QComboBox>(form, "startTunic");
    QCOMPARE(colours->currentIndex(), 0);
    QCOMPARE(colours->currentText(), QStringLiteral("Red"));
    QVERIFY(child<QLineEdit>(form, "fileName")->text().isEmpty());
    const QString seed = child<QLineEdit>(form, "seed")->text();
    // The seed comes from the test clock, so it is predictable.
    QCOMPARE(seed, QString::number(expectedProposal(*services.now)));
    QVERIFY(seed.size() <= 12);
    QCOMPARE(child<QTabWidget>(form, "tabControl1")->currentIndex(), 0);
    // Starting reads the settings but writes nothing, and asks no feed.
    QVERIFY(!std::filesystem::exists(folder.path() / "BrimvaleRandomizer"));
    // make was given no feed address, so no update check starts.
    QVERIFY(!form.updateCheck().checking());
    QVERIFY(services.messages->entries.empty());
    // The window keeps the size its layout was made for.
    QCOMPARE(form.minimumSize(), form.maximumSize());
}

void WindowTest::controlsHaveTheirTextsPagesAndTips() {
    TestServices services;
    MyForm form(services.make(std::nullopt));

    const std::vector<std::pair<const char*, const char*>> texts{
        {"label1", "Select ROM"}, {"label2", "Seed"}, {"label3", "Flags"}, {"label4", "Mario Color"}};
    for (const auto& [name, text] : texts) {
        QCOMPARE(child<QLabel>(form, name)->text(), QString::fromLatin1(text));
    }
    const std::vector<std::pair<const char*, const char*>> buttons{
        {"button1", "Select ROM"},       {"button2", "New Seed"},  {"button3", "Generate"},
        {"tourneyButton", "Tournament"}, {"feedback", "Feedback"}, {"checkForUpdates", "Check for Updates"},
        {"applyPatch", "Apply Patch"},   {"survey", "Survey..."},  {"todayButton", "Today's Game"},
        {"raceButton", "Race"},          {"openRaceButton", "Open Race"}};
    for (const auto& [name, text] : buttons) {
        QCOMPARE(child<QPushButton>(form, name)->text(), QString::fromLatin1(text));
    }

    auto* tabs = child<QTabWidget>(form, "tabControl1");
    QCOMPARE(tabs->count(), 4);
    const QStringList pageTitles{"Stages", "Enemies", "Items", "Miscellaneous"};
    // Tab 2 holds tabPage4 and tab 3 holds tabPage3. The object names do not follow the page
    // order, and kSwitchRows' page column is the tab index.
    const QStringList pageNames{"tabPage1", "tabPage2", "tabPage4", "tabPage3"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tabs->tabText(i), pageTitles[i]);
        QCOMPARE(tabs->widget(i)->objectName(), pageNames[i]);
    }
    for (const auto& row : kSwitchRows) {
        QCheckBox* checkBox = box(form, row.box);
        QCOMPARE(checkBox->text(), QString::fromLatin1(row.caption));
        // isAncestorOf proves the page holds the box even when the box sits inside a nested group.
        QVERIFY2(tabs->widget(row.page)->isAncestorOf(checkBox), row.box);
        QVERIFY2(!checkBox->toolTip().isEmpty(), row.box);
    }
    QCOMPARE(box(form, "changeMusic")->text(), QStringLiteral("Randomize Music"));
    QVERIFY(tabs->widget(3)->isAncestorOf(box(form, "changeMusic")));
    QCOMPARE(box(form, "writeSpoiler")->text(), QStringLiteral("Write spoiler log"));
    QVERIFY(tabs->widget(3)->isAncestorOf(box(form, "writeSpoiler")));
    QVERIFY(!box(form, "writeSpoiler")->toolTip().isEmpty());
    // Below the music box, not over it.
    QVERIFY(box(form, "writeSpoiler")->geometry().top() >= box(form, "changeMusic")->geometry().bottom());

    QStringList colours;
    auto* colourList = child<QComboBox>(form, "startTunic");
    for (int i = 0; i < colourList->count(); ++i) {
        colours << colourList->itemText(i);
    }
    QCOMPARE(colours, (QStringList{"Red", "Pale Blue", "Green", "Pink", "Sky Blue", "White", "Light Grey",
                                   "Midnight Blue", "Dungeon Green", "Plum", "Random"}));
    // Editable, so a typed name can also pick a colour; colourListGivesItsIndex relies on this.
    QVERIFY(colourList->isEditable());

    // The tooltip texts stand as written, quotes and unfinished end included.
    QCOMPARE(box(form, "lostLevels")->toolTip(),
             QStringLiteral("If selected, eight \"lost Levels\" will be shuffled in (possibly replacing 8 other "
                            "levels from the game)"));
    QCOMPARE(box(form, "hammerLocks")->toolTip(),
             QStringLiteral("If selected, the hammer can be used to break fortress locks on the overworld, "
                            "instead of beating "));
    QCOMPARE(box(form, "removeShipAutoscrollers")->toolTip(),
             QStringLiteral("If selected, autoscrollers are removed from the Koopa ships.  Note that this "
                            "disables the ability for the ships to fly away if you die."));
    QCOMPARE(colourList->toolTip(), QStringLiteral("The color for Mario's sprite"));
    QCOMPARE(child<QPushButton>(form, "tourneyButton")->toolTip(),
             QStringLiteral("Clicking this will set the flags as will be seen in the Brimvale Randomizer tournament."));
    QVERIFY(child<QLineEdit>(form, "seed")->toolTip().isEmpty());
    QVERIFY(!child<QPushButton>(form, "applyPatch")->toolTip().isEmpty());
    // The tooltip stays up for 15 seconds on this box. The enter delay depends on the flag passed:
    // 500 ms for false, 100 ms for true.
    QCOMPARE(box(form, "koopaQuake")->toolTipDuration(), 15000);
    QCOMPARE(ToolTipTiming::delayAfterEnter(false), 500);
    QCOMPARE(ToolTipTiming::delayAfterEnter(true), 100);
}

void WindowTest::tabOrderFollowsTheTabIndexes() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    // The expected focus order from the file name field on. Widgets not named here, such as labels
    // and inner parts, are skipped while walking.
    const QStringList expected{"fileName", "button1", "seed", "button2", "button3", "flagNumber", "tabControl1",
                               // Stages, by tab index
                               "shuffleRegularStages", "shuffleFortresses", "shuffleCastles", "shuffleWorldOrder",
                               "lostLevels", "removeAutos", "pipeSwaps", "removeShipAutoscrollers", "shuffleWarpZones",
                               "shuffleWorld8Ships", "hammerLevels",
                               // Enemies
                               "hammerBros", "koopaKidHP", "koopaQuake", "randomizeEnemies",
                               // Items
                               "shuffleToadHouses", "shuffleHammerBrosItems", "shuffleNGame", "shuffleCastleItems",
                               "randomizeNGamePrizes", "warpless", "hammerLocks", "anchorSwap", "randomizeItemBlocks",
                               // Miscellaneous, then the buttons on the right
                               "changeMusic", "writeSpoiler", "checkForUpdates", "feedback", "startTunic",
                               "tourneyButton", "presets", "todayButton", "raceButton", "openRaceButton",
                               "applyPatch", "survey"};
    QStringList chain;
    QWidget* widget = child<QLineEdit>(form, "fileName");
    // Walks nextInFocusChain for at most 200 steps, so a chain that loops without reaching every
    // name still ends. Each name is recorded at its first visit only.
    for (int steps = 0; steps < 200 && chain.size() < expected.size(); ++steps) {
        if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName())) {
            chain << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    }
    QCOMPARE(chain, expected);
}

void WindowTest::settingsAreRestoredAtStart_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("exact");  // false: only that the window starts

    // JYHGV decodes to every switch except shuffleWarpZones.
    QStringList tournament = allSwitchesBut("shuffleWarpZones");
    // The lines are path, flags, music ("1" ticks it) and spoiler ("1" ticks it). Lines that are
    // missing leave their boxes as they are at start.
    QTest::newRow("tournament with music") << QByteArray("/roms/game.nes\nJYHGV\n1\n") << "/roms/game.nes"
                                           << "JYHGV" << (tournament + QStringList{"changeMusic"}) << true;
    QTest::newRow("spoiler line") << QByteArray("/roms/game.nes\nJYHGV\n0\n1\n") << "/roms/game.nes"
                                  << "JYHGV" << (tournament + QStringList{"writeSpoiler"}) << true;
    QTest::newRow("spoiler line 0") << QByteArray("/roms/game.nes\nJYHGV\n1\n0\n") << "/roms/game.nes"
                                    << "JYHGV" << (tournament + QStringList{"changeMusic"}) << true;
    // The music line has no line end here and is not applied. A path line without a line end is
    // still read (see "path without line end").
    QTest::newRow("music line without line end") << QByteArray("/roms/game.nes\nJYHGV\n1") << "/roms/game.nes"
                                                 << "JYHGV" << tournament << true;
    // The flags G tick shuffleWarpZones only, and music 0 leaves its box off.
    QTest::newRow("music 0") << QByteArray("g.nes\nG\n0\n") << "g.nes"
                             << "G" << QStringList{"shuffleWarpZones"} << true;
    QTest::newRow("path only") << QByteArray("/roms/game.nes\n") << "/roms/game.nes"
                               << "" << QStringList{} << true;
    QTest::newRow("path without line end") << QByteArray("/roms/game.nes") << "/roms/game.nes"
                                           << "" << QStringList{} << true;
    QTest::newRow("empty file") << QByteArray() << ""
                                << "" << QStringList{} << true;
    // With CRLF line ends the carriage return does not stay on the path or flags, and code 10
    // ticks hammerBros and shuffleToadHouses.
    QTest::newRow("windows line ends") << QByteArray("C:\\roms\\game.nes\r\n10\r\n1\r\n") << "C:\\roms\\game.nes"
                                       << "10" << QStringList{"hammerBros", "shuffleToadHouses", "changeMusic"} << true;
    // Arbitrary bytes: the only check is that the window starts without showing a message.
    QTest::newRow("binary junk") << QByteArray::fromHex("01ff0a807f206a756e6b0a78797a0a") << ""
                                 << "" << QStringList{} << false;
}

void WindowTest::settingsAreRestoredAtStart() {
    QFETCH(QByteArray, content);
    QFETCH(QString, path);
    QFETCH(QString, flags);
    QFETCH(QStringList, ticked);
    QFETCH(bool, exact);
    TempFolder folder;
    const auto settingsFolder = folder.path() / "BrimvaleRandomizer";
    // Written before the window is built, because the settings are read in its constructor.
    writeText(settingsFolder / "randomizerSettings.txt", content.toStdString());
    TestServices services;
    MyForm form(services.make(settingsFolder));

    if (exact) {
        QCOMPARE(child<QLineEdit>(form, "fileName")->text(), path);
        QCOMPARE(flagsBox(form)->text(), flags);
        QCOMPARE(tickedBoxes(form), ticked);
    }
    // Whatever the file holds, start-up shows no message.
    QVERIFY(services.messages->entries.empty());
}

void WindowTest::typingDecodesNothingUntilTheFocusLeaves() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    form.show();
    form.activateWindow();
    // Real focus changes need an active window, even on the offscreen platform.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit* flags = flagsBox(form);
    flags->setFocus();
    QTRY_VERIFY(flags->hasFocus());

    flags->selectAll();
    // Typing changes only the text; the boxes follow only once the flags box loses focus.
    QTest::keyClicks(flags, QStringLiteral("JYHGV"));
    QCOMPARE(flags->text(), QStringLiteral("JYHGV"));
    QVERIFY(tickedBoxes(form).isEmpty());

    child<QLineEdit>(form, "seed")->setFocus();
    QTRY_VERIFY(!flags->hasFocus());
    QCOMPARE(tickedBoxes(form), allSwitchesBut("shuffleWarpZones"));
    QCOMPARE(flags->text(), QStringLiteral("JYHGV"));

    // Clicking a check box takes the focus: the typed code is decoded first,
    // then the click applies.
    flags->setFocus();
    QTRY_VERIFY(flags->hasFocus());
    flags->selectAll();
    QTest::keyClicks(flags, QStringLiteral("0"));
    // 23: the JYHGV boxes are still ticked, because the typed 0 has not been decoded yet.
    QCOMPARE(tickedBoxes(form).size(), 23);
    // The click moves focus first, so 0 is decoded and everything is cleared before the click
    // ticks shuffleCastles. The text then shows the code for that one switch.
    QTest::mouseClick(box(form, "shuffleCastles"), Qt::LeftButton);
    QVERIFY(!flags->hasFocus());
    QCOMPARE(tickedBoxes(form), QStringList{"shuffleCastles"});
    QCOMPARE(flags->text(), QStringLiteral("E8"));
}

void WindowTest::clicksApplyTheEnablingRules() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCheckBox* stages = box(form, "shuffleRegularStages");
    QCheckBox* forts = box(form, "shuffleFortresses");
    QCheckBox* lost = box(form, "lostLevels");
    QCheckBox* ships = box(form, "shuffleWorld8Ships");

    // A disabled box ignores the mouse.
    QTest::mouseClick(lost, Qt::LeftButton);  // greyed out: no effect
    QVERIFY(!lost->isChecked());

    // Ticking regular stages enables both lost levels and the World 8 ships.
    QTest::mouseClick(stages, Qt::LeftButton);
    QVERIFY(lost->isEnabled() && ships->isEnabled());
    lost->click();
    ships->click();
    forts->click();
    // Bits 10, 0, 22 and 8 are stages, lost levels, ships and fortresses, matching the table.
    QCOMPARE(flagsBox(form)->text(),
             QString::fromStdString(encodeFlags((1u << 10) | (1u << 0) | (1u << 22) | (1u << 8))));

    // The ships need stages or fortresses, while lost levels need stages alone.
    stages->click();  // lost levels go; the ships stay with the fortresses
    QVERIFY(!lost->isChecked() && !lost->isEnabled());
    QVERIFY(ships->isChecked() && ships->isEnabled());
    forts->click();  // now the ships go too
    QVERIFY(!ships->isChecked() && !ships->isEnabled());
    // Unticking also clears the greyed boxes' bits, so nothing is left and the code is 0.
    QCOMPARE(flagsBox(form)->text(), QStringLiteral("0"));

    // Music is not in the code.
    box(form, "changeMusic")->click();
    QCOMPARE(flagsBox(form)->text(), QStringLiteral("0"));
}

void WindowTest::decodingRunsTheRulesBitByBit() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    QLineEdit* flags = flagsBox(form);

    // Bit 0 without bit 10, stages ticked before: bit 10 clears them and the
    // rule takes lost levels away again.
    box(form, "shuffleRegularStages")->click();
    // Code 1 sets bit 0 only. Because the switches change (stages and lost levels go), the box is
    // rewritten with the canonical code of what is left, 0.
    flags->setText(QStringLiteral("1"));
    QVERIFY(tickedBoxes(form).isEmpty());
    QCOMPARE(flags->text(), QStringLiteral("0"));

    // The same code from the all-clear state: lost levels ticked, greyed out.
    flags->setText(QStringLiteral("1"));
    // From all clear, lost levels stays ticked but greyed, since stages is off.
    QCOMPARE(tickedBoxes(form), QStringList{"lostLevels"});
    QVERIFY(!box(form, "lostLevels")->isEnabled());
    // A code equal to the switches changes nothing and stays as entered.
    flags->setText(QStringLiteral("01"));
    QCOMPARE(flags->text(), QStringLiteral("01"));
    QCOMPARE(tickedBoxes(form), QStringList{"lostLevels"});

    // Bit 22 comes after both stage switches: the ships stay ticked.
    flags->setText(QString::fromStdString(encodeFlags(1u << 22)));
    QCOMPARE(tickedBoxes(form), QStringList{"shuffleWorld8Ships"});
    // Greyed, since neither stages nor fortresses is ticked.
    QVERIFY(!box(form, "shuffleWorld8Ships")->isEnabled());

    // "O" reads as "!"; the text then shows the canonical code.
    flags->setText(QStringLiteral("0"));
    // The reset to 0 just before makes "O" decode from all clear.
    flags->setText(QStringLiteral("O"));
    QCOMPARE(tickedBoxes(form), (QStringList{"shuffleCastleItems", "shuffleWarpZones"}));
    QCOMPARE(flags->text(), QStringLiteral("!"));
}

void WindowTest::tournamentSetsItsFlagsOnly() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* colours = child<QComboBox>(form, "startTunic");
    // Colour and music are set beforehand to show that Tournament leaves them alone.
    // shuffleWarpZones is ticked first to show that it gets cleared rather than left as it was.
    colours->setCurrentIndex(4);
    box(form, "shuffleWarpZones")->click();
    QTest::mouseClick(child<QPushButton>(form, "tourneyButton"), Qt::LeftButton);
    QCOMPARE(flagsBox(form)->text(), QStringLiteral("JYHGV"));
    QCOMPARE(tickedBoxes(form), allSwitchesBut("shuffleWarpZones"));
    QCOMPARE(colours->currentIndex(), 4);
    QVERIFY(!box(form, "changeMusic")->isChecked());
}

// Each preset of the list beside "Tournament" sets its code as typing it
// would, leaving music and colour; the list then shows its placeholder.
void WindowTest::presetsSetTheirFlagsAsTyped() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* presets = child<QComboBox>(form, "presets");
    // One entry per kPresets item, with none selected at start so that the placeholder shows.
    QCOMPARE(presets->count(), static_cast<int>(kPresets.size()));
    QCOMPARE(presets->currentIndex(), -1);
    QCOMPARE(presets->placeholderText(), qs(window::kPresetsPlaceholder));
    box(form, "changeMusic")->click();
    child<QComboBox>(form, "startTunic")->setCurrentIndex(2);
    for (int i = 0; i < presets->count(); ++i) {
        QCOMPARE(presets->itemText(i), qs(kPresets[static_cast<std::size_t>(i)].name));
        QCOMPARE(presets->itemData(i, Qt::ToolTipRole).toString(),
                 qs(kPresets[static_cast<std::size_t>(i)].description));
        // A switch is toggled first, so each preset has to undo a change rather than find its code
        // already in place.
        box(form, "removeAutos")->click();  // something to undo
        presets->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, so the signal is raised by hand, as a
        // user's choice would raise it.
        emit presets->activated(i);
        const QString code = qs(kPresetCodes[static_cast<std::size_t>(i)].view());
        QCOMPARE(flagsBox(form)->text(), code);
        // A second window gets the code typed, to compare its boxes with the preset's. Music was
        // ticked only in the first window, so it is added to the typed window's list.
        TestServices typedServices;
        MyForm typed(typedServices.make(std::nullopt));
        flagsBox(typed)->setText(code);
        QCOMPARE(tickedBoxes(form), tickedBoxes(typed) + QStringList{"changeMusic"});
        QCOMPARE(presets->currentIndex(), i);  // named while the flags are its code
        if (kPresets[static_cast<std::size_t>(i)].name == "Everything") {
            QCOMPARE(tickedBoxes(form).size(), 25);  // all 24 and music
        }
    }
    QCOMPARE(child<QComboBox>(form, "startTunic")->currentIndex(), 2);
    // Any way the code comes about, the list names the preset it is.
    box(form, "removeAutos")->click();
    QCOMPARE(presets->currentIndex(), -1);
    flagsBox(form)->setText(qs(kPresetCodes[2].view()));
    QCOMPARE(presets->currentIndex(), 2);
    child<QPushButton>(form, "tourneyButton")->click();
    // Tournament's code is preset 0's code, so the list names it.
    QCOMPARE(presets->currentIndex(), 0);
    flagsBox(form)->setText(QStringLiteral("jyhgv"));  // read as another code
    QCOMPARE(presets->currentIndex(), -1);
}

// Beside the flags box: a text that is not exactly the code the box then
// holds, shown with every character visible, the code it is read as and a
// link that sets the code most likely meant.
void WindowTest::aTextReadAsAnotherCodeIsSaid() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    auto* note = child<QLabel>(form, "flagsNote");
    struct Case {
        QString typed;
        QString shown;  // the box's text afterwards
        QString note;   // the label's text, empty for none
    };
    // Each case starts from 0, so the typed text is decoded from a known state and any switch
    // change rewrites the box.
    const Case cases[] = {
        {QStringLiteral("jyhgv"), QStringLiteral("CX0UN"),
         QStringLiteral("&quot;jyhgv&quot; is read as CX0UN: codes are upper case. <a href=\"JYHGV\">Use JYHGV</a>")},
        {QStringLiteral("0CX0UN"), QStringLiteral("CX0UN"),
         QStringLiteral("&quot;0CX0UN&quot; is read as CX0UN: a code has no leading zeros.")},
        {QString::fromUtf8("JYHGV \u200B"), QStringLiteral("JYHGV"),
         QStringLiteral("&quot;JYHGV &lt;U+200B&gt;&quot; is read as JYHGV: characters other than the code's digits "
                        "are no part of a code.")},
        // No switch changes: the box keeps the text, and names the game by it.
        {QStringLiteral("00"), QStringLiteral("00"),
         QStringLiteral("&quot;00&quot; is read as 0: a code has no leading zeros. <a href=\"0\">Use 0</a>")},
        {QStringLiteral("JYHGV"), QStringLiteral("JYHGV"), QString()},
    };
    // For "jyhgv", lower case is read as a different code. The note offers the upper-case code as
    // a link, because that is the code most likely meant.
    for (const Case& c : cases) {
        flagsBox(form)->setText(QStringLiteral("0"));
        flagsBox(form)->setText(c.typed);
        QCOMPARE(flagsBox(form)->text(), c.shown);
        // The note is rich text, so quotes and angle brackets arrive escaped. An invisible
        // character is shown by its code point. The link's href is the code it sets.
        QCOMPARE(note->text(), c.note);
    }
    flagsBox(form)->setText(QStringLiteral("jyhgv"));
    // Raising linkActivated, as a click on the link would. Its href becomes the box's text and the
    // note clears.
    emit note->linkActivated(QStringLiteral("JYHGV"));
    QCOMPARE(flagsBox(form)->text(), QStringLiteral("JYHGV"));
    QCOMPARE(note->text(), QString());
    // A switch, "Tournament" or a preset sets the code: nothing typed to speak of.
    flagsBox(form)->setText(QStringLiteral("jyhgv"));
    // A click re-encodes the switches into the box, so no typed text is left to explain.
    box(form, "removeAutos")->click();
    QCOMPARE(note->text(), QString());
    flagsBox(form)->setText(QStringLiteral("00"));
    child<QPushButton>(form, "tourneyButton")->click();
    QCOMPARE(note->text(), QString());
}

void WindowTest::generateRefusesOrRuns_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("message");  // empty: the generator runs
    QTest::addColumn<bool>("settingsWritten");
    QTest::addColumn<qlonglong>("generatedSeed");

    // The texts are taken from messages::, so the rows follow any rewording.
    const QString selectFile = qs(messages::kSelectFile);
    const QString onlyNes = qs(messages::kOnlyNesFiles);
    const QString badSeed = qs(messages::kBadSeed);
    // A path under four characters, or one that does not end in lower-case ".nes", is refused
    // before the settings are saved, so no settings file appears.
    QTest::newRow("empty path") << ""
                                << "42" << selectFile << false << 0LL;
    QTest::newRow("three characters") << "a.n"
                                      << "42" << selectFile << false << 0LL;
    QTest::newRow("upper-case extension") << "game.NES"
                                          << "42" << onlyNes << false << 0LL;
    QTest::newRow("not a .nes file") << "game.zip"
                                     << "42" << onlyNes << false << 0LL;
    QTest::newRow(".nes alone") << ".nes"
                                << "42"
                                << "" << true << 42LL;
    // Seed checks run after the settings are saved, so settingsWritten is true even for a refused
    // seed. Blanks around the digits are trimmed and leading zeros dropped. The value must fit a
    // signed 64-bit integer; signs, inner blanks, points and blank-only text are refused.
    QTest::newRow("blanks around the seed") << "/r/game.nes"
                                            << " \t42 \n"
                                            << "" << true << 42LL;
    QTest::newRow("leading zeros") << "/r/game.nes"
                                   << "007"
                                   << "" << true << 7LL;
    QTest::newRow("largest seed") << "/r/game.nes"
                                  << "9223372036854775807"
                                  << "" << true << 9223372036854775807LL;
    QTest::newRow("inner blank") << "/r/game.nes"
                                 << "4 2" << badSeed << true << 0LL;
    QTest::newRow("minus") << "/r/game.nes"
                           << "-5" << badSeed << true << 0LL;
    QTest::newRow("plus") << "/r/game.nes"
                          << "+5" << badSeed << true << 0LL;
    QTest::newRow("decimal point") << "/r/game.nes"
                                   << "4.0" << badSeed << true << 0LL;
    QTest::newRow("blanks only") << "/r/game.nes"
                                 << "   " << badSeed << true << 0LL;
    // One above the largest signed 64-bit value. The test also checks that the detail names the
    // largest seed.
    QTest::newRow("too large") << "/r/game.nes"
                               << "9223372036854775808" << badSeed << true << 0LL;
}

void WindowTest::generateRefusesOrRuns() {
    QFETCH(QString, path);
    QFETCH(QString, seed);
    QFETCH(QString, message);
    QFETCH(bool, settingsWritten);
    QFETCH(qlonglong, generatedSeed);
    TempFolder folder;
    const auto settingsFile = folder.path() / "BrimvaleRandomizer" / "randomizerSettings.txt";
    TestServices services;
    // The answer gives the output path that the success text names.
    services.recorder.answer = {"/r/game_out.nes", {}, ErrorKind::internal, {}, {}};
    MyForm form(services.make(folder.path() / "BrimvaleRandomizer"));
    child<QLineEdit>(form, "fileName")->setText(path);
    child<QLineEdit>(form, "seed")->setText(seed);

    QTest::mouseClick(child<QPushButton>(form, "button3"), Qt::LeftButton);

    // Refused or run, the click always gives exactly one blocking message.
    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    const Message& shown = services.messages->entries[0].message;
    QVERIFY(services.messages->entries[0].blocking);
    QCOMPARE(shown.caption, QStringLiteral("Brimvale Randomizer"));
    if (message.isEmpty()) {
        QCOMPARE(services.recorder.calls.size(), std::size_t{1});
        QCOMPARE(services.recorder.calls[0].seed, generatedSeed);
        QCOMPARE(QString::fromStdString(services.recorder.calls[0].fileName), path);
        // The success text's first line names the output path taken from the recorder's answer.
        QCOMPARE(shown.text.section(u'\n', 0, 0),
                 QStringLiteral("The output file /r/game_out.nes has successfully been created!"));
    } else {
        QVERIFY(services.recorder.calls.empty());
        QCOMPARE(shown.text, message);
    }
    if (QTest::currentDataTag() == QByteArrayLiteral("too large")) {
        QVERIFY(shown.detail.contains(QStringLiteral("9223372036854775807")));
    }
    QCOMPARE(std::filesystem::exists(settingsFile), settingsWritten);
    if (settingsWritten) {
        // Four lines: the path, flags 0, music 0 and spoiler 0, each ending in a newline.
        QCOMPARE(QString::fromStdString(readText(settingsFile)), path + QStringLiteral("\n0\n0\n0\n"));
    }
}

void WindowTest::settingsWriteFailureStopsGenerate() {
    TempFolder folder;
    // A file where the settings folder's parent should be makes creating the folder fail.
    writeText(folder.path() / "blocker", "a file where the folder would go");
    TestServices services;
    MyForm form(services.make(folder.path() / "blocker" / "BrimvaleRandomizer"));
    child<QLineEdit>(form, "fileName")->setText(QStringLiteral("/r/game.nes"));
    // The seed is never parsed: the save failure stops Generate first, as the empty call list
    // shows.
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("not even looked at"));
    child<QPushButton>(form, "button3")->click();

    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    QCOMPARE(services.messages->entries[0].message.caption, QStringLiteral("BrimvaleRandomizer"));
    QCOMPARE(services.messages->entries[0].message.text, QStringLiteral("Error writing save file."));
    QVERIFY(services.recorder.calls.empty());
}

void WindowTest::generateReportsTheGeneratorsResult_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("fault");  // 0 none, 1 a standard exception, 2 anything else thrown
    QTest::newRow("file system") << int(ErrorKind::fileSystem) << "The file /r/missing.nes cannot be opened." << 0;
    QTest::newRow("image refused") << int(ErrorKind::imageRefused) << "The image is empty." << 0;
    QTest::newRow("internal") << int(ErrorKind::internal) << "A shuffle went wrong." << 0;
    QTest::newRow("standard exception") << int(ErrorKind::internal) << "injected fault" << 1;
    QTest::newRow("unknown exception") << int(ErrorKind::internal) << "" << 2;
}

// Whatever way the generation ends, the player gets the message with the
// kind and the reason as detail, and the wait cursor is gone.
void WindowTest::generateReportsTheGeneratorsResult() {
    QFETCH(int, kind);
    QFETCH(QString, reason);
    QFETCH(int, fault);
    TestServices services;
    // The answer has no output path and takes its kind and reason from the row. When a fault is
    // set, the recorder throws instead and the answer is not used.
    services.recorder.answer = {{}, reason.toStdString(), static_cast<ErrorKind>(kind), {}, {}};
    if (fault == 1) {
        services.recorder.fault = std::make_exception_ptr(std::runtime_error(reason.toStdString()));
    } else if (fault == 2) {
        // An int that does not derive from std::exception, so the window's catch-all branch has to
        // report it. The reason is empty for this row.
        services.recorder.fault = std::make_exception_ptr(42);
    }
    MyForm form(services.make(std::nullopt));  // no settings folder: the save is skipped
    child<QLineEdit>(form, "fileName")->setText(QStringLiteral("/r/missing.nes"));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("42"));
    child<QPushButton>(form, "button3")->click();

    QCOMPARE(services.recorder.calls.size(), std::size_t{1});
    // The wait cursor was up during the call and is gone afterwards on every path, including a
    // throw.
    QVERIFY(services.recorder.calls[0].waitCursor);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    const Message& shown = services.messages->entries[0].message;
    QCOMPARE(shown.caption, QStringLiteral("Brimvale Randomizer"));
    QCOMPARE(shown.text, QStringLiteral("An unexpected error occurred.  Please try again later."));
    // The expected detail is built by messages::failureDetail from the row's kind and reason, so
    // it follows that function's wording. For a standard exception, its what() text is the reason.
    QCOMPARE(shown.detail,
             QString::fromStdString(messages::failureDetail(static_cast<ErrorKind>(kind), reason.toStdString())));
}

// A fault inside the real generator is caught at its boundary and reaches
// the player the same way.
void WindowTest::faultInsideTheGeneratorIsReported() {
    // Diagnostics that throws on its first line, so the fault starts inside the real generator.
    struct Throwing : Diagnostics {
        void line(DiagnosticStream, std::string_view) override { throw std::length_error("injected fault"); }
    };
    TempFolder folder;
    const auto input = folder.write("game.nes", buildSyntheticImage(1));
    TestServices services;
    WindowServices windowServices = services.make(folder.path() / "settings");
    // The real generator replaces the recorder for this window only; messages are still recorded.
    windowServices.generateGame = realGenerateGame({}, std::make_shared<Throwing>());
    MyForm form(std::move(windowServices));
    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(input.string()));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("42"));
    child<QPushButton>(form, "button3")->click();

    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    const Message& shown = services.messages->entries[0].message;
    QCOMPARE(shown.text, QStringLiteral("An unexpected error occurred.  Please try again later."));
    // The detail starts with the internal kind's text and carries the exception's what() text.
    QVERIFY2(shown.detail.startsWith(qs(messages::failureDetail(ErrorKind::internal, {}))), qPrintable(shown.detail));
    QVERIFY2(shown.detail.contains(QStringLiteral("injected fault")), qPrintable(shown.detail));
    // Only the input and the settings folder are left: no output and no partial file.
    QCOMPARE(folder.fileNames(), (std::vector<std::string>{"game.nes", "settings"}));
}

void WindowTest::unsafeFlagsAreRefusedBeforeAnythingIsWritten_data() {
    QTest::addColumn<QString>("input");   // inside the folder
    QTest::addColumn<QString>("beside");  // a folder made beside the input
    QTest::addColumn<QString>("flags");
    // Flags become part of the output name (input stem, seed, flags). Seed 1 with flags "0 /../g"
    // makes "g_1_0 /../g.nes", which resolves through the folder made beside the input to g.nes,
    // the input itself.
    QTest::newRow("back onto the input") << "g.nes"
                                         << "g_1_0 "
                                         << "0 /../g";
    QTest::newRow("out of the input's folder") << "sub/g.nes"
                                               << "sub/g_1_0 "
                                               << "0 /../../escaped";
    // A backslash and a control character are refused as characters, so no folder is needed.
    QTest::newRow("a backslash") << "g.nes"
                                 << ""
                                 << "0 \\x";
    QTest::newRow("a control character") << "g.nes"
                                         << ""
                                         << "0 \tx";
}

void WindowTest::unsafeFlagsAreRefusedBeforeAnythingIsWritten() {
    QFETCH(QString, input);
    QFETCH(QString, beside);
    QFETCH(QString, flags);
    TempFolder folder;
    const auto image = buildSyntheticImage(1);
    // Creates sub for the second row.
    std::filesystem::create_directories((folder.path() / input.toStdString()).parent_path());
    const auto rom = folder.write(input.toStdString(), image);
    if (!beside.isEmpty()) {
        std::filesystem::create_directories(folder.path() / beside.toStdString());
    }
    // Every path under the folder, recursively, so the test can show afterwards that nothing was
    // added, not even a settings file.
    std::vector<std::filesystem::path> before;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        before.push_back(entry.path());
    }
    TestServices services;
    WindowServices windowServices = services.make(folder.path() / "settings");
    windowServices.generateGame = realGenerateGame(folder.path() / "settings" / "mOutput.txt");
    MyForm form(std::move(windowServices));
    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(rom.string()));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("1"));
    flagsBox(form)->setText(flags);
    // "0" followed by text decodes to all clear, which the switches already are. The box therefore
    // keeps the text as typed, and the unsafe part reaches Generate.
    QCOMPARE(flagsBox(form)->text(), flags);  // no switch changed: the text stays as typed
    child<QPushButton>(form, "button3")->click();

    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    QCOMPARE(services.messages->entries[0].message.caption, QStringLiteral("Brimvale Randomizer"));
    QCOMPARE(services.messages->entries[0].message.text, qs(messages::kBadFlags));
    std::vector<std::filesystem::path> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        after.push_back(entry.path());
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    QVERIFY(after == before);  // not even the settings file
    // The input's bytes are unchanged as well.
    QVERIFY(readFile(rom) == image);
}

void WindowTest::settingsKeepTheTextsAsTheyStand() {
    TempFolder folder;
    const auto settingsFolder = folder.path() / "BrimvaleRandomizer";
    TestServices services;
    MyForm form(services.make(settingsFolder));
    child<QLineEdit>(form, "fileName")->setText(QStringLiteral("/r/my game.nes"));
    box(form, "changeMusic")->click();
    // "0" plus two blanks decodes to the switches as they stand, so both the box and the saved
    // line keep the blanks.
    flagsBox(form)->setText(QStringLiteral("0  "));  // decodes to the switches as they are: kept
    // The seed cannot be parsed, but the settings are saved before the seed is checked, so the
    // file is still written.
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("x"));
    child<QPushButton>(form, "button3")->click();
    // The lines are the path with its space, the flags as typed, music 1 and spoiler 0.
    QCOMPARE(readText(settingsFolder / "randomizerSettings.txt"), std::string("/r/my game.nes\n0  \n1\n0\n"));

    // A second save replaces the first whole, and a new window reads it back,
    // the spoiler box from the fourth line.
    flagsBox(form)->setText(QStringLiteral("JYHGV"));
    box(form, "writeSpoiler")->click();
    child<QPushButton>(form, "button3")->click();
    QCOMPARE(readText(settingsFolder / "randomizerSettings.txt"), std::string("/r/my game.nes\nJYHGV\n1\n1\n"));
    MyForm second(services.make(settingsFolder));
    QCOMPARE(tickedBoxes(second), allSwitchesBut("shuffleWarpZones") + (QStringList{"changeMusic", "writeSpoiler"}));
    QCOMPARE(std::filesystem::directory_iterator(settingsFolder)->path().filename().string(),
             std::string("randomizerSettings.txt"));  // no temporary file left behind
}

void WindowTest::everySwitchReachesItsParameter() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    child<QLineEdit>(form, "fileName")->setText(QStringLiteral("/r/game.nes"));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("5"));
    QLineEdit* flags = flagsBox(form);
    QPushButton* generate = child<QPushButton>(form, "button3");

    for (const auto& row : kSwitchRows) {
        // Resetting to 0 each time means only this row's bit is set.
        flags->setText(QStringLiteral("0"));
        // A 64-bit shift, so every bit number in the table stays in range.
        flags->setText(QString::fromStdString(encodeFlags(std::uint64_t{1} << row.bit)));
        QCOMPARE(tickedBoxes(form), QStringList{QString::fromLatin1(row.box)});
        generate->click();
        const GenerateCall& call = services.recorder.calls.back();
        for (std::size_t i = 0; i < call.switches.size(); ++i) {
            // Exactly one of the 25 switches must be true, the row's own parameter; a box wired to
            // another parameter fails here.
            const bool expected = static_cast<int>(i) == parameterIndex(row.parameter);
            QVERIFY2(call.switches[i] == expected,
                     qPrintable(QStringLiteral("%1 reached %2").arg(row.box, kSwitchParameters[i].name)));
        }
        // The flags text reaches generation exactly as the box shows it.
        QCOMPARE(QString::fromStdString(call.flags), flags->text());
    }

    flags->setText(QStringLiteral("0"));
    box(form, "changeMusic")->click();
    generate->click();
    const GenerateCall& music = services.recorder.calls.back();
    for (std::size_t i = 0; i < music.switches.size(); ++i) {
        // Music has no bit in the code, only its own parameter.
        QCOMPARE(music.switches[i], static_cast<int>(i) == parameterIndex("musicChange"));
    }
    QCOMPARE(music.fileName, std::string("/r/game.nes"));
    QCOMPARE(music.seed, std::int64_t{5});
    // The colour list was never touched, so the index is 0.
    QCOMPARE(music.tunicColor, 0);
}

void WindowTest::colourListGivesItsIndex() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    child<QLineEdit>(form, "fileName")->setText(QStringLiteral("/r/game.nes"));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("5"));
    auto* colours = child<QComboBox>(form, "startTunic");
    // Each case picks a colour and generates, and the recorded tunicColor is the list index. Typed
    // text matches regardless of case ("plum" gives 9, Plum's index); text naming no item gives
    // -1.
    const std::vector<std::pair<std::function<void()>, std::int32_t>> cases{
        {[&] { colours->setCurrentIndex(10); }, 10},
        {[&] { colours->setCurrentIndex(7); }, 7},
        {[&] { colours->setEditText(QStringLiteral("plum")); }, 9},
        {[&] { colours->setEditText(QStringLiteral("Orange")); }, -1},
    };
    for (const auto& [choose, index] : cases) {
        choose();
        child<QPushButton>(form, "button3")->click();
        QCOMPARE(services.recorder.calls.back().tunicColor, index);
    }
}

void WindowTest::realGenerationThroughTheWindow() {
    TempFolder folder;
    const auto image = buildSyntheticImage(3);
    const auto input = folder.write("game.nes", image);
    TestServices services;
    WindowServices windowServices = services.make(folder.path() / "settings");
    // Real generation, with the debug log written into the settings folder.
    windowServices.generateGame = realGenerateGame(folder.path() / "settings" / "mOutput.txt");
    MyForm form(std::move(windowServices));
    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(input.string()));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("42"));
    child<QPushButton>(form, "tourneyButton")->click();
    box(form, "changeMusic")->click();
    child<QComboBox>(form, "startTunic")->setCurrentIndex(2);
    child<QPushButton>(form, "button3")->click();

    // Outputs are named from the input stem, seed and flags joined by underscores, beside the
    // input: game_42_JYHGV.
    const auto output = folder.path() / "game_42_JYHGV.nes";
    const auto spoilerText = folder.path() / "game_42_JYHGV.spoiler.txt";
    const auto spoilerJson = folder.path() / "game_42_JYHGV.spoiler.json";
    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    // The success text stands alone on the first line; the hash with each
    // world's fewest levels beside it and the note on this unknown image come
    // below it, with no pictures.
    const Message& shown = services.messages->entries[0].message;
    // The fewest-levels line is read back from the image that was made, so the test does not fix
    // its numbers. The unknown-image note takes the CRC-32 of the whole input file.
    QCOMPARE(shown.text, QStringLiteral("The output file %1 has successfully been created!\n\nHash: %2\n"
                                        "Fewest levels: %3\n\n%4")
                             .arg(QString::fromStdString(output.string()),
                                  QString::fromStdString(patches::hashSymbolLine(42, "JYHGV")),
                                  QString::fromStdString(fewestLevelsOf(readFile(output))),
                                  QString::fromStdString(unknownImageNote(crc32(image)))));
    QVERIFY(shown.picture.isNull());
    QVERIFY(std::filesystem::exists(output));
    QVERIFY(!std::filesystem::exists(spoilerText));  // only when its box is ticked
    QVERIFY(!std::filesystem::exists(spoilerJson));
    QVERIFY(services.messages->asked.empty());  // no maps to offer

    // What the window should have asked for: allOptionsOn(2) with warp zones off. The output must
    // equal a direct run with these options, byte for byte.
    GameOptions options = allOptionsOn(2);
    options.shuffleWarpZones = false;
    BrimvaleGenerator direct;
    const auto expected = test_support::randomize(direct, image, 42, "JYHGV", options);
    QVERIFY2(expected.has_value(), direct.lastError().c_str());
    QVERIFY(readFile(output) == *expected);

    // With the spoiler box ticked: the same image, the two spoiler files
    // beside it, and the box remembered on the settings file's fourth line.
    box(form, "writeSpoiler")->click();
    // This run has the spoiler box ticked.
    child<QPushButton>(form, "button3")->click();
    QCOMPARE(services.messages->entries.size(), std::size_t{2});
    // Same text as before: the spoiler files add nothing to the message.
    QCOMPARE(services.messages->entries[1].message.text, services.messages->entries[0].message.text);
    QVERIFY(readFile(output) == *expected);
    QVERIFY(readText(spoilerText).rfind("Brimvale Randomizer spoiler log\n", 0) == 0);
    QVERIFY(nlohmann::json::accept(readText(spoilerJson)));
    // The files say the image as the message does: one CRC-32, the whole file's.
    QVERIFY(readText(spoilerText).find(unknownImageLine(crc32(image))) != std::string::npos);
    QCOMPARE(nlohmann::json::parse(readText(spoilerJson))["image"]["fileCrc32"].get<std::string>(),
             crcText(crc32(image)));
    // The music and spoiler lines are both 1.
    QVERIFY(readText(folder.path() / "settings" / "randomizerSettings.txt").ends_with("\n1\n1\n"));

    // The maps beside them, offered after the success message: declined,
    // nothing opens; accepted, the browser opens the file; no browser, the
    // player is told where the file is.
    const auto spoilerHtml = folder.path() / "game_42_JYHGV.spoiler.html";
    const QString htmlPath = QString::fromStdString(spoilerHtml.string());
    QVERIFY(readText(spoilerHtml).rfind("<!DOCTYPE html>", 0) == 0);
    QVERIFY(readText(spoilerHtml).find("Brimvale Randomizer spoiler log") != std::string::npos);
    QVERIFY(readText(spoilerHtml).find("Image: CRC-32 " + crcText(crc32(image))) != std::string::npos);
    // The offer comes as a question after the success message. answer is false by default, so it
    // is declined.
    QCOMPARE(services.messages->asked.size(), std::size_t{1});
    QCOMPARE(services.messages->asked[0].text, qs(messages::kOpenSpoilerMaps) + "\n\n" + htmlPath);
    QVERIFY(services.browser->opened.empty());
    // From now on the question is answered yes.
    services.messages->answer = true;
    child<QPushButton>(form, "button3")->click();
    QCOMPARE(services.browser->opened.size(), std::size_t{1});
    QCOMPARE(services.browser->opened[0], QUrl::fromLocalFile(htmlPath));
    // Questions are kept in asked, so entries grows by the success message only.
    QCOMPARE(services.messages->entries.size(), std::size_t{3});
    services.browser->opens = false;
    child<QPushButton>(form, "button3")->click();
    // Two more entries: the success message, and the note that the maps could not be opened, with
    // the file's path.
    QCOMPARE(services.messages->entries.size(), std::size_t{5});
    QCOMPARE(services.messages->entries[4].message.text, qs(messages::kSpoilerMapsNotOpened) + "\n\n" + htmlPath);
}

// The image is made; the player is told that its spoiler log is not.
void WindowTest::aSpoilerThatCannotBeWrittenIsReported() {
    TempFolder folder;
    const auto input = folder.write("game.nes", buildSyntheticImage(1));
    // A folder with the spoiler text's name makes writing that file fail while the image still
    // gets written. Seed 42 with flags 0 names the files game_42_0.
    std::filesystem::create_directory(folder.path() / "game_42_0.spoiler.txt");  // a folder in the way
    TestServices services;
    WindowServices windowServices = services.make(std::nullopt);
    windowServices.generateGame = realGenerateGame({});
    MyForm form(std::move(windowServices));
    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(input.string()));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("42"));
    box(form, "writeSpoiler")->click();
    child<QPushButton>(form, "button3")->click();

    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    const Message& shown = services.messages->entries[0].message;
    QVERIFY2(shown.text.startsWith(QStringLiteral("The output file ")), qPrintable(shown.text));
    QVERIFY2(shown.text.endsWith(qs(messages::kSpoilerWriteError)), qPrintable(shown.text));
    QVERIFY(!shown.detail.isEmpty());
    // The image is made, but the JSON after the failed text file is not written either.
    QVERIFY(std::filesystem::exists(folder.path() / "game_42_0.nes"));
    QVERIFY(!std::filesystem::exists(folder.path() / "game_42_0.spoiler.json"));
    const auto named = [&](std::string_view what, const char* name) {
        return QString::fromStdString(std::string(what) + (folder.path() / name).string());
    };
    QVERIFY2(shown.detail.contains(named(messages::kNotWrittenFile, "game_42_0.spoiler.txt")),
             qPrintable(shown.detail));
    QVERIFY2(shown.detail.contains(named(messages::kNotWrittenFile, "game_42_0.spoiler.json")),
             qPrintable(shown.detail));

    // When the second file fails, the detail says the first is kept.
    std::filesystem::remove(folder.path() / "game_42_0.spoiler.txt");
    std::filesystem::create_directory(folder.path() / "game_42_0.spoiler.json");
    child<QPushButton>(form, "button3")->click();
    QCOMPARE(services.messages->entries.size(), std::size_t{2});
    const QString detail = services.messages->entries[1].message.detail;
    QVERIFY2(detail.contains(named(messages::kKeptFile, "game_42_0.spoiler.txt")), qPrintable(detail));
    QVERIFY2(detail.contains(named(messages::kNotWrittenFile, "game_42_0.spoiler.json")), qPrintable(detail));
    // The first spoiler file is kept as a regular file.
    QVERIFY(std::filesystem::is_regular_file(folder.path() / "game_42_0.spoiler.txt"));

    // The maps last: the two logs are kept; no maps are offered while any
    // spoiler file failed.
    std::filesystem::remove(folder.path() / "game_42_0.spoiler.json");
    std::filesystem::create_directory(folder.path() / "game_42_0.spoiler.html");
    child<QPushButton>(form, "button3")->click();
    QCOMPARE(services.messages->entries.size(), std::size_t{3});
    const QString third = services.messages->entries[2].message.detail;
    QVERIFY2(third.contains(named(messages::kKeptFile, "game_42_0.spoiler.json")), qPrintable(third));
    QVERIFY2(third.contains(named(messages::kNotWrittenFile, "game_42_0.spoiler.html")), qPrintable(third));
    QVERIFY(services.messages->asked.empty());
}

// The debug log in the settings folder is put in place whole after a game
// is made; a generation that fails leaves the last one as it was, and no
// temporary file stays behind.
void WindowTest::theDebugLogIsWrittenWholeForAGameMadeOnly() {
    TempFolder folder;
    const auto input = folder.write("game.nes", buildSyntheticImage(1));
    const auto settings = folder.path() / "settings";
    const auto log = settings / "mOutput.txt";
    TestServices services;
    WindowServices windowServices = services.make(settings);
    windowServices.generateGame = realGenerateGame(log);
    MyForm form(std::move(windowServices));
    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(input.string()));
    child<QPushButton>(form, "tourneyButton")->click();
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("42"));
    child<QPushButton>(form, "button3")->click();
    QVERIFY(std::filesystem::exists(folder.path() / "game_42_JYHGV.nes"));
    // The log from the successful run, to compare against after a failure.
    const std::string made = readText(log);
    QVERIFY(!made.empty());

    // A folder where the seed-43 image should go makes the write fail after generation has run.
    std::filesystem::create_directory(folder.path() / "game_43_JYHGV.nes");  // the image cannot be written
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("43"));
    child<QPushButton>(form, "button3")->click();
    QCOMPARE(services.messages->entries.size(), std::size_t{2});
    QCOMPARE(services.messages->entries[1].message.text, qs(messages::kUnexpectedError));
    // The failed run leaves the log byte for byte as the first run wrote it.
    QCOMPARE(readText(log), made);
    // Neither the output folder nor the settings folder keeps a file with the temporary prefix.
    for (const auto& place : {folder.path(), settings}) {
        for (const auto& entry : std::filesystem::directory_iterator(place)) {
            QVERIFY2(!entry.path().filename().string().starts_with(kTemporaryPrefix), entry.path().string().c_str());
        }
    }
}

// For a dump the table knows (here a synthetic one, without its header),
// the success message draws the six symbols from the player's own tiles and
// says the header was put in front.
void WindowTest::knownImageShowsItsOwnSymbolPictures() {
    TempFolder folder;
    auto image = buildSyntheticImage(3);
    // Paints the tiles that the symbol pictures are drawn from, so their pixels can be checked.
    drawSymbolTiles(image);
    // The first 16 bytes, the iNES header, are removed; the window must put a header back and say
    // so.
    const std::vector<std::uint8_t> headerless(image.begin() + 16, image.end());
    const auto input = folder.write("game.nes", headerless);
    TestServices services;
    WindowServices windowServices = services.make(std::nullopt);
    // A known-image table keyed by the data CRC of the full image, so the headerless file is
    // recognised.
    windowServices.generateGame = realGenerateGame({}, nullptr, {{imageDataCrc(image), "synthetic"}});
    MyForm form(std::move(windowServices));
    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(input.string()));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("42"));
    child<QPushButton>(form, "button3")->click();

    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    const Message& shown = services.messages->entries[0].message;
    // Three parts separated by blank lines: the success line, the hash with the fewest levels, and
    // the header note.
    const QStringList lines = shown.text.split(QStringLiteral("\n\n"));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].endsWith(QStringLiteral("has successfully been created!")));
    // Flags 0, because the form's switches were never touched.
    QVERIFY(lines[1].startsWith(QStringLiteral("Hash: ") + QString::fromStdString(patches::hashSymbolLine(42, "0")) +
                                QStringLiteral("\nFewest levels: ")));
    QCOMPARE(lines[2], QString::fromStdString(headerAddedLine()));

    // Six symbols of 16 pixels, three times as large, four pixels apart.
    QCOMPARE(shown.picture.size(), QSize(6 * 48 + 5 * 4, 48));
    // Every drawn symbol tile starts with colours 1 and 3 of the palette the
    // builder writes ($16, $01), then a transparent pixel.
    const auto colour = [](std::uint8_t nes) { return QColor(QRgb(patches::kNesColours[nes])); };
    for (int symbol = 0; symbol < 6; ++symbol) {
        // Symbol n starts at 52n, 48 pixels plus the 4-pixel gap. The sixth starts at 260 and ends
        // at 308, which is the picture's width (6 × 48 + 5 × 4).
        const int x = symbol * (48 + 4);
        // At three times scale, source pixel 0 covers x 0–2 and pixel 1 covers x 3–5. So x+2 and
        // x+3 sample the first two source pixels, and x+6 samples the third.
        QCOMPARE(shown.picture.pixelColor(x + 2, 2), colour(0x16));
        QCOMPARE(shown.picture.pixelColor(x + 3, 0), colour(0x01));
        QCOMPARE(shown.picture.pixelColor(x + 6, 0).alpha(), 0);
    }
}

void WindowTest::badImagesThroughTheWindow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // empty name: a folder of that name
    QTest::addColumn<QString>("reasonPart");
    const auto image = buildSyntheticImage(1);
    const QByteArray game(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
    QTest::newRow("empty file") << "game.nes" << QByteArray() << "empty";
    QTest::newRow("one byte") << "game.nes" << QByteArray("N") << "too few";
    QTest::newRow("one byte short") << "game.nes" << game.left(0x3E96F) << "too few";
    QTest::newRow("headerless dump") << "game.nes" << game.mid(16) << "iNES";
    QTest::newRow("zip renamed") << "game.nes" << QByteArray("PK\x03\x04", 4) + game.left(0x40000) << "zip";
    // An empty name means no file is made at all.
    QTest::newRow("missing file") << "" << QByteArray() << "does not exist";
    // A marker, never written: the test makes a folder at the input path instead.
    QTest::newRow("folder") << "game.nes" << QByteArray("<folder>") << "folder";
}

void WindowTest::badImagesThroughTheWindow() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reasonPart);
    TempFolder folder;
    const auto input = folder.path() / "game.nes";
    if (content == "<folder>") {
        std::filesystem::create_directory(input);
    } else if (!name.isEmpty()) {
        folder.write("game.nes", std::vector<std::uint8_t>(content.begin(), content.end()));
    }
    // Keeps the input bytes where there is a file, so the test can show they are left unchanged.
    const auto before = name.isEmpty() || content == "<folder>" ? std::vector<std::uint8_t>{} : readFile(input);
    TestServices services;
    WindowServices windowServices = services.make(folder.path() / "settings");
    windowServices.generateGame = realGenerateGame(folder.path() / "settings" / "mOutput.txt");
    MyForm form(std::move(windowServices));
    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(input.string()));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("42"));
    child<QPushButton>(form, "button3")->click();

    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    const auto& shown = services.messages->entries[0].message;
    QCOMPARE(shown.text, QStringLiteral("An unexpected error occurred.  Please try again later."));
    QVERIFY2(shown.detail.contains(reasonPart, Qt::CaseInsensitive), qPrintable(shown.detail));
    // Nothing but the input (and the settings folder) is left, and the input is as it was.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    // The settings folder exists because the settings are saved before generation runs.
    const std::vector<std::string> expected =
        name.isEmpty() ? std::vector<std::string>{"settings"} : std::vector<std::string>{"game.nes", "settings"};
    QCOMPARE(left, expected);
    if (!before.empty()) {
        QVERIFY(readFile(input) == before);
    }
}

void WindowTest::selectRomAndNewSeed() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    auto* file = child<QLineEdit>(form, "fileName");
    file->setText(QStringLiteral("/r/old.nes"));
    // answer is empty by default, so the chooser acts as cancelled and the path stays.
    child<QPushButton>(form, "button1")->click();  // cancelled
    QCOMPARE(services.files->calls, 1);
    QCOMPARE(file->text(), QStringLiteral("/r/old.nes"));
    services.files->answer = QStringLiteral("/r/new game.nes");
    child<QPushButton>(form, "button1")->click();
    QCOMPARE(file->text(), QStringLiteral("/r/new game.nes"));

    auto* seed = child<QLineEdit>(form, "seed");
    auto* newSeed = child<QPushButton>(form, "button2");
    seed->setText(QStringLiteral("1"));
    newSeed->click();
    const QString first = seed->text();
    // The first press in this second gives the first draw for the clock value.
    QCOMPARE(first, QString::number(expectedProposal(*services.now)));
    // Within the same second: still another seed than the one shown, back
    // and forth between the second's first two draws.
    std::mt19937_64 engine(static_cast<std::uint32_t>(*services.now));
    // Skips the first draw to reach the second.
    engine();
    const QString second = QString::number(static_cast<std::int64_t>(engine() % 1000000000000ULL));
    newSeed->click();
    QCOMPARE(seed->text(), second);
    QVERIFY(second != first);
    newSeed->click();
    QCOMPARE(seed->text(), first);
    *services.now += 1;
    // A new second re-seeds the engine from the new clock value.
    newSeed->click();
    QCOMPARE(seed->text(), QString::number(expectedProposal(*services.now)));
    QVERIFY(seed->text() != first);
    *services.now = 0x1234567800000000LL + 77;  // only the low 32 bits count
    newSeed->click();
    // 0x1234567800000000 + 77 truncated to 32 bits is 77.
    QCOMPARE(seed->text(), QString::number(expectedProposal(77)));
}

void WindowTest::feedbackLinkCarriesSeedAndFlags() {
    TestServices services;
    MyForm form(services.make(std::nullopt));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("42"));
    flagsBox(form)->setText(QStringLiteral("JYHGV"));
    child<QPushButton>(form, "feedback")->click();
    QCOMPARE(services.browser->opened.size(), std::size_t{1});
    // The fields keep their order. Empty fields go as bare names, and only the seed and flags
    // carry values.
    QCOMPARE(services.browser->opened[0].toString(QUrl::FullyEncoded),
             QString::fromLatin1(kTestFormAddress) +
                 QStringLiteral("?entry.208169724&entry.797876205&entry.1838480000=42&entry.1506550796=JYHGV"
                                "&entry.204646212"));

    // A seed box holding "&", "=" or "#" adds no field of its own.
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("4&entry.1=x#y z"));
    flagsBox(form)->setText(QStringLiteral("!"));
    child<QPushButton>(form, "feedback")->click();
    const QUrl link = services.browser->opened.back();
    QVERIFY(link.fragment().isEmpty());
    // The seed's &, = and # are percent-encoded inside its value and the blank becomes %20, so the
    // query still has 5 items and no fragment.
    QVERIFY(link.toString(QUrl::FullyEncoded).contains(QStringLiteral("entry.1838480000=4%26entry.1%3Dx%23y%20z&")));
    const QUrlQuery query(link);
    QCOMPARE(query.queryItems().size(), 5);
    QCOMPARE(query.queryItemValue(QStringLiteral("entry.1838480000"), QUrl::FullyDecoded),
             QStringLiteral("4&entry.1=x#y z"));
    QCOMPARE(query.queryItemValue(QStringLiteral("entry.1506550796")), QStringLiteral("!"));
    // The browser opened the link, so no message is shown.
    QVERIFY(services.messages->entries.empty());
}

void WindowTest::feedbackWithoutBrowserSaysSo() {
    TestServices services;
    // The browser reports failure, so the window has to say so and show the address.
    services.browser->opens = false;
    MyForm form(services.make(std::nullopt));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("42"));
    child<QPushButton>(form, "feedback")->click();
    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    const Message& shown = services.messages->entries[0].message;
    QVERIFY(shown.text.contains(QStringLiteral("could not be opened")));
    QVERIFY(shown.text.contains(QString::fromLatin1(kTestFormAddress) + QStringLiteral("?entry.208169724")));
    // The window stays usable after the message.
    QVERIFY(form.isEnabled());
}

// With the page's address known, the success message ends with the link to
// the game's settings there, as the page's "Copy link" gives it.
void WindowTest::successOffersTheLinkWhenThePageIsKnown() {
    TestServices services;
    WindowServices windowServices = services.make(std::nullopt);
    // A known pageAddress is what adds the settings link to the success text.
    windowServices.pageAddress = QStringLiteral("https://page.example.test/brimvale/");
    MyForm form(std::move(windowServices));
    child<QLineEdit>(form, "fileName")->setText(QStringLiteral("/r/game.nes"));
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("42"));
    child<QPushButton>(form, "tourneyButton")->click();
    box(form, "changeMusic")->click();
    child<QComboBox>(form, "startTunic")->setCurrentIndex(2);
    child<QPushButton>(form, "button3")->click();
    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    // The link's query gives seed 42, flags, music 1, colour index 2, the generator version and
    // the percent-encoded hash line.
    QVERIFY2(services.messages->entries[0].message.text.endsWith(
                 QStringLiteral("\n\nLink to these settings: "
                                "https://page.example.test/brimvale/?seed=42&flags=JYHGV&music=1&colour=2&version=%1"
                                "&hash=%2")
                     .arg(kGeneratorVersion)
                     .arg(QString::fromUtf8(
                         QUrl::toPercentEncoding(QString::fromStdString(patches::hashSymbolLine(42, "JYHGV")))))),
             qPrintable(services.messages->entries[0].message.text));
    // Flags the box keeps as typed, not exactly a code: the reason, no link.
    flagsBox(form)->setText(QStringLiteral("0"));
    // "00" changes no switch, so the box keeps it. Because it is not exactly the code it is read
    // as, the success text gives the reason in place of the link.
    flagsBox(form)->setText(QStringLiteral("00"));
    child<QPushButton>(form, "button3")->click();
    QVERIFY2(services.messages->entries[1].message.text.endsWith(
                 QStringLiteral("\n\nThe link would be read as another game: \"00\" is read as 0: a code has no "
                                "leading zeros.")),
             qPrintable(services.messages->entries[1].message.text));
}

// "Apply Patch" applies the chosen patch to the selected ROM as the command
// line does: the game beside the ROM and the page's messages, and a verified
// game's settings in the form; a refusal writes nothing and changes no
// setting; no ROM selected or a cancelled dialog does nothing more.
void WindowTest::applyPatchWritesTheGameBesideTheRom() {
    TempFolder folder;
    const auto image = buildSyntheticImage(2);
    // The options for JYHHB with colour 3, used both to make the game and to build the patch.
    FlagsCode code;
    code.setFlagsText("JYHHB");
    BrimvaleGenerator generator;
    const auto output = test_support::randomize(generator, image, 42, "JYHHB", code.options(3));
    QVERIFY2(output.has_value(), generator.lastError().c_str());
    // A patch made the way generation makes one, carrying the input identity, seed, flags and
    // options, so applying it can verify them.
    const auto patch = folder.write(
        "sent.bps", makeGenerationPatch(image, *output, generator.inputIdentity(), 42, "JYHHB", code.options(3)));
    const auto rom = folder.write("my game.nes", image);
    const auto other = folder.write("other.nes", buildSyntheticImage(3));

    TestServices services;
    MyForm form(services.make(std::nullopt));
    auto* apply = child<QPushButton>(form, "applyPatch");
    apply->click();  // no ROM selected: said before any dialog
    QCOMPARE(services.patches->calls, 0);
    QCOMPARE(services.messages->entries.back().message.text, qs(messages::kSelectFile));

    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(rom.string()));
    apply->click();  // cancelled
    QCOMPARE(services.patches->calls, 1);
    // Cancelled: the dialog was asked for once, and no new message came.
    QCOMPARE(services.messages->entries.size(), std::size_t{1});

    // Other settings in the form: the verified patch's game replaces them.
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("7"));
    child<QPushButton>(form, "tourneyButton")->click();
    box(form, "changeMusic")->click();
    services.patches->answer = QString::fromStdString(patch.string());
    apply->click();
    // After a verified patch, the seed, flags and colour 3 come from the patch, and music is off
    // as in its options.
    QCOMPARE(child<QLineEdit>(form, "seed")->text(), QStringLiteral("42"));
    QCOMPARE(flagsBox(form)->text(), QStringLiteral("JYHHB"));
    QVERIFY(!box(form, "changeMusic")->isChecked());
    QCOMPARE(child<QComboBox>(form, "startTunic")->currentIndex(), 3);
    QCOMPARE(child<QComboBox>(form, "presets")->currentIndex(), 1);  // Everything
    QCOMPARE(services.messages->entries.size(), std::size_t{2});
    QCOMPARE(services.messages->entries.back().message.text,
             QStringLiteral("The patch was applied: my game_42_JYHHB.nes.\n\nSeed: 42\n\nFlags: JYHHB\n\nHash: %1"
                            "\n\nverified: this is seed 42 with flags JYHHB")
                 .arg(QString::fromStdString(patches::hashSymbolLine(42, "JYHHB"))));
    // The game is named from the ROM's stem, seed and flags, keeping the name's space.
    QVERIFY(readFile(folder.path() / "my game_42_JYHHB.nes") == *output);
    QVERIFY(!services.messages->entries.back().message.error);

    // The names before the refused apply, to show that the refusal writes nothing.
    const auto before = folder.fileNames();
    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(other.string()));
    apply->click();
    QCOMPARE(services.messages->entries.size(), std::size_t{3});
    const QString refused = services.messages->entries.back().message.text;
    // The CRC-32 named is that of the image the patch was made from, not of other.nes.
    QVERIFY2(refused.contains(QStringLiteral("this patch was made from another image (CRC-32 %1)")
                                  .arg(QString::fromStdString(crcText(crc32(image))))),
             qPrintable(refused));
    QVERIFY(services.messages->entries.back().message.error);  // shown with the error icon
    QCOMPARE(folder.fileNames(), before);
    QCOMPARE(child<QLineEdit>(form, "seed")->text(), QStringLiteral("42"));

    // Another generator's patch: applied, not verified, with why and what to
    // do, in the command line's words; the form keeps its settings.
    const auto otherGenerator = folder.write(
        "later.bps",
        makeBpsPatch(image, *output,
                     "<patch program=\"Brimvale Randomizer\" version=\"9.0\" generator=\"" +
                         std::to_string(kGeneratorVersion + 1) +
                         "\"><seed>7</seed><flags>JYHGV</flags><music>0</music><colour>0</colour></patch>"));
    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(rom.string()));
    // The patch's generator number is one above this program's, so it cannot be verified but is
    // still applied, and its output is named from the patch file.
    services.patches->answer = QString::fromStdString(otherGenerator.string());
    apply->click();
    const QString later = services.messages->entries.back().message.text;
    // The door's lines, as the command line prints them: the reason first.
    QVERIFY2(later.startsWith(QStringLiteral("Not verified: %1. ")
                                  .arg(QString::fromStdString(otherGeneratorReason(kGeneratorVersion + 1, "9.0")))),
             qPrintable(later));
    QVERIFY2(later.contains(QStringLiteral("\n\nThe patch was applied, not verified: later (not verified).nes.")),
             qPrintable(later));
    QVERIFY(!services.messages->entries.back().message.error);
    // An unverified patch leaves the form's seed at 42 from before.
    QCOMPARE(child<QLineEdit>(form, "seed")->text(), QStringLiteral("42"));
}

// A race made in the window is the same as the door's in memory (the
// page's) with the same key, applies as a sealed game, and opens with its
// key; a key with a character changed is refused. Today's game fills the form.
void WindowTest::raceIsMadeAppliedAndOpenedAndTodaySetsTheDatesGame() {
    TempFolder folder;
    const auto image = buildSyntheticImage(2);
    const auto rom = folder.write("my game.nes", image);
    TestServices services;
    // A separate chooser for Open Race, apart from the patch chooser.
    auto chooser = std::make_shared<FixedFileChooser>();
    std::optional<QString> key;
    WindowServices made = services.make(std::nullopt);
    made.raceChooser = chooser;
    // askKey returns whatever key holds at the time of the call, so the test changes the answer
    // between clicks.
    made.askKey = [&key](QWidget*) { return key; };
    MyForm form(made);
    child<QLineEdit>(form, "fileName")->setText(QString::fromStdString(rom.string()));
    child<QPushButton>(form, "tourneyButton")->click();
    child<QComboBox>(form, "startTunic")->setCurrentIndex(4);
    child<QPushButton>(form, "raceButton")->click();
    QCOMPARE(services.messages->entries.size(), std::size_t{1});
    const Message shown = services.messages->entries.back().message;
    QVERIFY2(shown.text.startsWith(QStringLiteral("A sealed race game race-")), qPrintable(shown.text));
    // Three paths in the detail, one per line: the key file first and the patch third.
    const QStringList files = shown.detail.split(QLatin1Char('\n'));
    QCOMPARE(files.size(), 3);
    const auto keyBytes = readFile(files[0].toStdString());
    // The key text without the file's final byte, compared with what the message shows.
    const std::string keyText(keyBytes.begin(), keyBytes.end() - 1);
    QVERIFY(shown.text.contains(QString::fromStdString(keyText)));

    // The same race made in memory from the same image, flags JYHGV, music off, colour 4 and the
    // window's key. The two patches must match byte for byte.
    workflow::MakeRaceRequest page{workflow::ImageBytes{"my game.nes", image, {}}, {{}, "JYHGV", false, 4}};
    page.key = keyText;
    QVERIFY(workflow::makeRace(page).patch == readFile(files[2].toStdString()));

    // Applied as any received patch: its own kind, the form left as it is.
    services.patches->answer = files[2];
    // The seed is changed to show that applying a sealed game leaves the form as it is.
    child<QLineEdit>(form, "seed")->setText(QStringLiteral("5"));
    child<QPushButton>(form, "applyPatch")->click();
    const QString sealed = services.messages->entries.back().message.text;
    QVERIFY2(sealed.contains(QStringLiteral("the seed and spoiler stay closed until the organizer opens them")),
             qPrintable(sealed));
    // A sealed game says nothing about verification.
    QVERIFY(!sealed.contains(QStringLiteral("verified")));
    QCOMPARE(child<QLineEdit>(form, "seed")->text(), QStringLiteral("5"));

    chooser->answer = files[2];
    key = QString::fromStdString(keyText);
    // Changes the first character to 7, or to 8 if it already is 7, so the key differs in exactly
    // one place.
    key->replace(0, 1, key->at(0) == QLatin1Char('7') ? QStringLiteral("8") : QStringLiteral("7"));
    child<QPushButton>(form, "openRaceButton")->click();
    QVERIFY(services.messages->entries.back().message.error);
    QCOMPARE(services.messages->entries.back().message.text, QStringLiteral("The key is refused."));

    // A lower-case key still opens the race.
    key = QString::fromStdString(keyText).toLower();
    child<QPushButton>(form, "openRaceButton")->click();
    const Message opened = services.messages->entries.back().message;
    QVERIFY2(!opened.error && opened.text.contains(QStringLiteral("is opened")), qPrintable(opened.text));
    // The opened race's seed comes from raceSeed over the key's digests, and the game is written
    // beside the ROM with that seed and JYHGV.
    QCOMPARE(child<QLineEdit>(form, "seed")->text(), QString::number(raceSeed(*raceKeyDigests(keyText))));
    const QString output = QString::fromStdString(
        (folder.path() / ("my game_" + std::to_string(raceSeed(*raceKeyDigests(keyText))) + "_JYHGV.nes")).string());
    // The written game equals the race patch applied to the image.
    QVERIFY(readFile(output.toStdString()) == *applyBpsPatch(image, readFile(files[2].toStdString())).target);

    // Today's Game fills in the seed from workflow::todaysGame and the flags JYHGV.
    child<QPushButton>(form, "todayButton")->click();
    QCOMPARE(child<QLineEdit>(form, "seed")->text(), QString::fromStdString(workflow::todaysGame()->seed));
    QCOMPARE(flagsBox(form)->text(), QStringLiteral("JYHGV"));
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
