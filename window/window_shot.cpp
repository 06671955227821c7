// Shows the window on the current display (an X server such as Xvfb, or the
// offscreen platform) and saves it as PNG images, one per option page:
//   brimvale-window-shot OUTPUT.png [FLAGS [ROM]]
// OUTPUT.png shows the first page, OUTPUT-enemies.png, OUTPUT-items.png and
// OUTPUT-miscellaneous.png the others. FLAGS, when given, is set into the
// flags box first (and left, so that it is read), ROM into the ROM box. No
// settings file is read and no update check is made.
#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <iostream>

#include "window/my_form.h"
#include "window/qt_services.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: brimvale-window-shot OUTPUT.png [FLAGS [ROM]]\n";
        return 2;
    }
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brimvale/brimvale-randomizer.png")));
    brimvale::WindowServices services = brimvale::programServices();
    services.configFolder.reset();
    services.update.feedAddress = QUrl();
    brimvale::MyForm form(std::move(services));
    if (argc > 2) {
        form.findChild<QLineEdit*>(QStringLiteral("flagNumber"))->setText(QString::fromLocal8Bit(argv[2]));
    }
    if (argc > 3) {
        form.findChild<QLineEdit*>(QStringLiteral("fileName"))->setText(QString::fromLocal8Bit(argv[3]));
    }
    form.show();
    if (!QTest::qWaitForWindowExposed(&form, 10000)) {
        std::cerr << "The window did not appear.\n";
        return 1;
    }
    QTest::qWait(300);

    QString base = QString::fromLocal8Bit(argv[1]);
    if (base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        base.chop(4);
    }
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("tabControl1"));
    int failures = 0;
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QTest::qWait(100);
        const QString file = page == 0 ? base + QStringLiteral(".png")
                                       : base + u'-' + tabs->tabText(page).toLower() + QStringLiteral(".png");
        if (form.grab().save(file, "PNG")) {
            std::cout << file.toStdString() << '\n';
        } else {
            std::cerr << "Could not write " << file.toStdString() << '\n';
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
