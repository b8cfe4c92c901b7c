// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The references for start-up time and memory, all titled "Baleru" and of
// the main window's size, shown at once. Built three times:
//  - pulzan_empty_window: an empty Qt 6 Widgets window and nothing else;
//  - pulzan_label_window (PULZAN_REFERENCE_TEXT=1): the same holding one line
//    of text, which is what any text costs at start: fontconfig reads its
//    configuration and a font is found and loaded;
//  - pulzan_text_window (PULZAN_REFERENCE_TEXT=2): a main window with a menu
//    bar and a line of text, the least a window like the game's can have.
#include <QApplication>
#include <QWidget>
#if PULZAN_REFERENCE_TEXT
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#if PULZAN_REFERENCE_TEXT
    QMainWindow window;
    if (PULZAN_REFERENCE_TEXT == 2) {
        window.menuBar()->addMenu(QStringLiteral("&Archivu"));
    }
    window.setCentralWidget(new QLabel(QStringLiteral("Puntuación: 0")));
#else
    QWidget window;
#endif
    window.setWindowTitle(QStringLiteral("Baleru"));
    window.resize(288, 324);
    window.show();
    return QApplication::exec();
}
