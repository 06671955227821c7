/*
 * Builds the WindowServices that a window test runs against, with game generation replaced by a
 * recorder. recordingGenerateGame returns a function that takes the generator's full argument
 * list, stores each call in the GenerateRecorder, and then either rethrows the recorder's fault or
 * returns its answer. TestServices::make wires it in beside the fixture's own messages, browser,
 * file chooser, clock and fixed update details.
 */
#include "qt/test_services.h"

#include <QApplication>
#include <QCursor>

namespace brimvale::test_support {

GenerateGame recordingGenerateGame(GenerateRecorder& recorder) {
    // The recorder is captured by reference, so it must outlive every copy of the returned
    // function. The parameter order must match GenerateGame exactly.
    return [&recorder](std::string fileName, std::int64_t seed, std::string flags, bool shuffleStages,
                       bool shuffleForts, bool shuffleCastles, bool shuffleHammerItems, bool shuffleToadItems,
                       bool shuffleNGame, bool shuffleWarpZones, bool shuffleCastleItems, bool randomHammerBros,
                       bool randomKoopaKidHP, bool koopaQuake, bool lostLevels, bool removeAutos,
                       bool changeEnemies, bool nGamePrizes, bool musicChange, bool pipeSwap,
                       bool koopaShipNoScroll, std::int32_t tunicColor, bool worldOrder, bool warpless,
                       bool anchorSwap, bool hammerLocks, bool shuffleShips, bool randomizeItemBlocks,
                       bool hammerLevel) {
        GenerateCall call;
        call.fileName = std::move(fileName);
        call.seed = seed;
        call.flags = std::move(flags);
        // The switches are kept in parameter order, but tunicColor is left out and stored on its
        // own because it is a number, not a switch.
        call.switches = {shuffleStages,    shuffleForts,     shuffleCastles,   shuffleHammerItems,
                         shuffleToadItems, shuffleNGame,     shuffleWarpZones, shuffleCastleItems,
                         randomHammerBros, randomKoopaKidHP, koopaQuake,       lostLevels,
                         removeAutos,      changeEnemies,    nGamePrizes,      musicChange,
                         pipeSwap,         koopaShipNoScroll, worldOrder,      warpless,
                         anchorSwap,       hammerLocks,      shuffleShips,     randomizeItemBlocks,
                         hammerLevel};
        call.tunicColor = tunicColor;
        // True only if an override cursor is set and has the wait shape at the moment of the call,
        // so a test can check that the window showed busy while generating.
        call.waitCursor = QApplication::overrideCursor() != nullptr &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // The call is stored before the fault is rethrown, so a failing generation is still
        // recorded.
        recorder.calls.push_back(std::move(call));
        if (recorder.fault) {
            std::rethrow_exception(recorder.fault);
        }
        return recorder.answer;
    };
}

WindowServices TestServices::make(std::optional<std::filesystem::path> configFolder, QUrl feed) {
    WindowServices services;
    services.messages = messages;
    services.browser = browser;
    services.fileChooser = files;
    services.generateGame = recordingGenerateGame(recorder);
    services.configFolder = std::move(configFolder);
    // The lambda copies now and dereferences it at each call, not once inside make.
    services.clockSeconds = [clock = now] { return *clock; };
    services.update = UpdateDetails{QStringLiteral("Test maker"), QStringLiteral("Brimvale Randomizer"),
                                    QStringLiteral("1.10.1"), std::move(feed)};
    // The feedback address is the fixed test address.
    services.feedbackFormAddress = QString::fromLatin1(kTestFormAddress);
    return services;
}

}  // namespace brimvale::test_support
