// The references for start-up time and memory. Built twice:
//  - pulzan_empty_window: an empty Qt 6 Widgets window of the main window's
//    size, shown at once, with nothing else;
//  - pulzan_text_window (PULZAN_TEXT_WINDOW): the same with a menu bar and a
//    line of text, linked with the sound libraries the game links, so that
//    the share of fonts and libraries in the game's figures shows.
// Both are titled "Baleru".
#include <QApplication>
#include <QWidget>
#ifdef PULZAN_TEXT_WINDOW
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef PULZAN_TEXT_WINDOW
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Archivu"));
    window.setCentralWidget(new QLabel(QStringLiteral("Puntuación: 0")));
#else
    QWidget window;
#endif
    window.setWindowTitle(QStringLiteral("Baleru"));
    window.resize(288, 324);
    window.show();
    return QApplication::exec();
}
