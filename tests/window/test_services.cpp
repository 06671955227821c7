/*
 * Stands in for the window's outside services during tests. make wires a TestServices' shared
 * recorders, choosers and clock into a WindowServices. recordingGenerateGame replaces generation:
 * it keeps each call, including the switches and whether the wait cursor was up, then answers or
 * throws.
 */
#include "window/test_services.h"

#include <QApplication>
#include <QCursor>

namespace brimvale::test_support {

GenerateGame recordingGenerateGame(GenerateRecorder& recorder) {
    // The lambda holds a reference, so the recorder must outlive every window made with it. The
    // call is stored before any fault is thrown, so a test sees the call either way.
    return [&recorder](const std::string& fileName, std::int64_t seed, const std::string& flags,
                       const GameOptions& options) {
        GenerateCall call;
        call.fileName = fileName;
        call.seed = seed;
        call.flags = flags;
        call.options = options;
        for (std::size_t i = 0; i < kSwitchParameters.size(); ++i) {
            call.switches[i] = options.*(kSwitchParameters[i].member);
        }
        call.tunicColor = options.tunicColor;
        call.waitCursor =
            QApplication::overrideCursor() != nullptr && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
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
    // The clock reads through the shared pointer at each call, so a test that changes *now moves
    // the window's clock.
    services.clockSeconds = [clock = now] { return *clock; };
    services.update = UpdateDetails{QStringLiteral("Test maker"), QStringLiteral("Brimvale Randomizer"),
                                    QStringLiteral("1.10.1"), std::move(feed)};
    services.feedbackFormAddress = QString::fromLatin1(kTestFormAddress);
    services.patchChooser = patches;
    return services;
}

}  // namespace brimvale::test_support
