// Pulzan32: starts the splash, which loads everything and hands over to the
// main window. The program ends only through the main window's unload step.
#include <QApplication>

#include "host/qt/qt_host.h"
#include "ui/qt/pictures.h"
#include "ui/qt/twips.h"

int main(int argc, char** argv) {
    // Whole-number scaling on high-density screens keeps the tiles crisp.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pulzan32"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(ui::SansFont(8.25));
    QApplication::setWindowIcon(pics::ProgramIcon());

    host::QtHost platform;
    host::Set(&platform);
    platform.Start();
    QApplication::exec();
    platform.End();
}
