#include "window/run_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QNetworkProxyFactory>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window/my_form.h"
#include "window/update_check.h"

namespace brimvale {

namespace {

// What --help says about the window; the manual page is made from it.
constexpr const char* kWindowDescription =
    "Brimvale Randomizer's window: choose a Super Mario Bros. 3 image (.nes), keep the proposed seed or type "
    "one, tick the options or type a five-character flags code, and press Generate. A randomized copy is "
    "written beside the image, named after the seed and the flags code, and the window shows the six hash "
    "symbols the game will show. Apply Patch applies a received .bps patch to the selected image. The "
    "command-line program brimvale-randomizer-cli makes the same files without a window.";

bool asksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version") {
            return true;
        }
    }
    return false;
}

// Answers --help and --version without a display: they are read on
// terminals and by the tool that makes the manual page, where no window
// can open. The usage line names the program as it is installed, not the
// path it was started by. Ends the program (QCommandLineParser exits after
// printing).
[[noreturn]] void answerHelpOrVersion(int argc, char** argv) {
    std::string programName = "brimvale-randomizer";
    std::vector<char*> arguments(argv, argv + argc);
    arguments[0] = programName.data();
    QCoreApplication app(argc, arguments.data());
    QCoreApplication::setApplicationName(QStringLiteral("brimvale-randomizer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIMVALE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kWindowDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    // Reached only when neither was asked for after all (process exits).
    parser.showHelp(2);
}

}  // namespace

int runWindow(int& argc, char** argv) {
    if (asksForHelpOrVersion(argc, argv)) {
        answerHelpOrVersion(argc, argv);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
    QApplication::setDesktopFileName(QStringLiteral("brimvale-randomizer"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brimvale/brimvale-randomizer.png")));
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    auto form = std::make_unique<MyForm>(programServices());
    form->show();
    const int code = QApplication::exec();
    form.reset();
    return code;
}

}  // namespace brimvale
