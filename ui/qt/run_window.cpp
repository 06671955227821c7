/*
 * Starts the Qt application, sets its name, version, desktop file name and icon, shows the main
 * form and runs the event loop, then returns the loop's exit code.
 */
#include "ui/qt/run_window.h"

#include <QApplication>
#include <QIcon>
#include <QNetworkProxyFactory>

#include <memory>

#include "ui/qt/my_form.h"
#include "ui/qt/update_check.h"

namespace brimvale {

int runWindow(int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
    QApplication::setDesktopFileName(QStringLiteral("brimvale-randomizer"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brimvale/brimvale-randomizer.png")));
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    auto form = std::make_unique<MyForm>(programServices());
    form->show();
    const int code = QApplication::exec();
    // The form is destroyed here, while the QApplication still exists, because Qt widgets must not
    // outlive it.
    form.reset();
    return code;
}

}  // namespace brimvale
