// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves a picture of the whole X screen (the display in $DISPLAY) as PNG:
//     pulzan_grab out.png [x y w h [scale]]
// With a rectangle, only that part, enlarged by a whole factor (no smoothing).
// Used by the window tests to look at what the game shows.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: pulzan_grab OUT.png [X Y W H [SCALE]]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        std::fprintf(stderr, "pulzan_grab: no screen\n");
        return 1;
    }
    QImage shot = screen->grabWindow(0).toImage();
    if (argc >= 6) {
        shot = shot.copy(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                         std::atoi(argv[5]));
        const int scale = argc == 7 ? std::max(1, std::atoi(argv[6])) : 1;
        shot = shot.scaled(shot.size() * scale);
    }
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "pulzan_grab: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
