// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/application.h"

#include <dlfcn.h>
#include <malloc.h>

#include <QProxyStyle>
#include <thread>

#include "ui/qt/display_guard.h"
#include "ui/qt/pictures.h"
#include "ui/qt/twips.h"

namespace ui::qt {
namespace {

// The platform's style, without the pictures of the toolbar extension
// buttons: a menu bar asks for one as it is built, and reading that picture
// loads every image-format plugin (JPEG and all) at start-up. Our menu bar
// always fits, so its extension button never shows.
class Style : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (sp == SP_ToolBarHorizontalExtensionButton || sp == SP_ToolBarVerticalExtensionButton) {
            return QIcon();
        }
        return QProxyStyle::standardIcon(sp, option, widget);
    }
};

// Fontconfig reads its configuration the first time any text is measured,
// a few milliseconds spent before the first window can show. Started on a
// second thread, that reading overlaps the connection to the display. The
// library is the one Qt is linked with; where Qt has none, nothing is done.
std::thread WarmUpFonts() {
    return std::thread([] {
        using Init = int (*)();
        if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) {
            init();
        }
    });
}

}  // namespace

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
    // Blocks under a megabyte come from the heap, and the heap keeps up to a
    // megabyte free at its top. By default the allocator hands freed space
    // at the top back to the system at once and maps blocks over 128 KiB on
    // their own: every window shown, which sends the program's icon to the
    // window system (about 90 KiB, built and freed twice a window), and
    // every image of that size made and dropped at start, then costs fresh
    // pages, each faulted in and zeroed, and a flush of the page tables when
    // handed back.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
    // On X, Qt hands each repaint to the server in shared memory and, before
    // it paints the same place again, waits for the server's word that it has
    // read it: a round trip per repaint, and two threads woken at every fall
    // step. The game's repaints are a few cells of the well, which go as
    // cheaply through the connection itself. A setting of the user's wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    std::unique_ptr<QApplication> app;
    {
        // Without a display the program says so and exits here.
        DisplayGuard guard;
        std::thread fonts = WarmUpFonts();
        app = std::make_unique<QApplication>(argc, argv);
        fonts.join();
        // The reading ran on a thread of its own, so its scratch memory lies
        // freed in an allocation arena of that thread, which no other thread
        // reuses: hand those pages back now rather than carry them.
        malloc_trim(0);
    }
    QApplication::setStyle(new Style);
    QApplication::setApplicationName(QStringLiteral("Pulzan32"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(SansFont(8.25));
    // Every window takes the program's icon from here.
    QApplication::setWindowIcon(pics::ProgramIcon());
    return app;
}

}  // namespace ui::qt
