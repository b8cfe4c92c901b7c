#include "ui/qt/application.h"

#include "ui/qt/pictures.h"
#include "ui/qt/twips.h"

namespace ui {

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pulzan32"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(SansFont(8.25));
    QApplication::setWindowIcon(pics::ProgramIcon());
    return app;
}

}  // namespace ui
