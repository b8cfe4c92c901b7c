// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the program's icon for the desktop's icon theme, drawn from the
// game's own tiles (the same picture the window shows as its icon):
//     pulzan_icons OUTDIR
// makes OUTDIR/hicolor/NxN/apps/pulzan32.png for N = 16, 32, 48, 64, 128, 256
// and OUTDIR/hicolor/scalable/apps/pulzan32.svg.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextStream>
#include <cstdio>

#include "ui/qt/pictures.h"

namespace {

// The icon at a size: the game's own picture where the size is a whole
// multiple of it; 48 pixels get the 32-pixel picture on a clear margin, since
// scaling tiles by one and a half would smear their one-pixel bevels.
QImage IconAt(int size) {
    if (size == 48) {
        QImage img(48, 48, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.drawImage(8, 8, ui::qt::pics::IconImage(32));
        return img;
    }
    return ui::qt::pics::IconImage(size);
}

// The 32-pixel picture as SVG: one rectangle per run of equal pixels in a
// row, edges kept sharp, so it scales to any size without blur.
QString Svg() {
    const QImage img = ui::qt::pics::IconImage(32).convertToFormat(QImage::Format_RGB32);
    QString out;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << img.width() << "\" height=\""
      << img.height() << "\" viewBox=\"0 0 " << img.width() << ' ' << img.height()
      << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < img.height(); ++y) {
        int x = 0;
        while (x < img.width()) {
            const QRgb c = img.pixel(x, y);
            int end = x + 1;
            while (end < img.width() && img.pixel(end, y) == c) {
                ++end;
            }
            s << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
              << "\" height=\"1\" fill=\"" << QColor(c).name() << "\"/>\n";
            x = end;
        }
    }
    s << "</svg>\n";
    return out;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() &&
           f.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pulzan_icons OUTDIR\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString dir = root + QStringLiteral("/%1x%1/apps").arg(size);
        const QImage icon = IconAt(size);
        if (!QDir().mkpath(dir) || icon.size() != QSize(size, size) ||
            !icon.save(dir + QStringLiteral("/pulzan32.png"), "PNG")) {
            std::fprintf(stderr, "pulzan_icons: cannot write the %d-pixel icon\n", size);
            return 1;
        }
    }
    const QString dir = root + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(dir) || !Write(dir + QStringLiteral("/pulzan32.svg"), Svg().toUtf8())) {
        std::fprintf(stderr, "pulzan_icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
