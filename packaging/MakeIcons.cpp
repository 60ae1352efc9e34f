// Draws the application's icon from the teaching pattern into the hicolor
// theme's layout under the folder given as the first argument:
// <size>x<size>/apps/texelvue.png for every size given after it, and
// scalable/apps/texelvue.svg.
#include "TeachingPattern.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <cstdlib>

namespace {
// The scalable icon's side in SVG user units; the pattern's line widths grow
// with its size, so it is drawn at the size its largest PNG has.
constexpr int SvgSide = 256;

bool MakeFolder(const QString &folder)
{
    if (QDir().mkpath(folder))
        return true;
    std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [SIZE...]\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "%s: not an icon size (16 to 1024)\n", argv[i]);
            return 2;
        }
        const QString folder = QString("%1/%2x%2/apps").arg(root).arg(size);
        if (!MakeFolder(folder))
            return 1;
        QImageWriter writer(folder + "/texelvue.png", "png");
        if (!writer.write(TeachingPattern(size))) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(writer.fileName()), qPrintable(writer.errorString()));
            return 1;
        }
    }

    const QString folder = root + "/scalable/apps";
    if (!MakeFolder(folder))
        return 1;
    QSvgGenerator svg;
    svg.setFileName(folder + "/texelvue.svg");
    svg.setSize(QSize(SvgSide, SvgSide));
    svg.setViewBox(QRect(0, 0, SvgSide, SvgSide));
    svg.setTitle("Texelvue");
    svg.setDescription("Four numbered quadrants with a grid and an arrow to the top edge");
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "%s: cannot write\n", qPrintable(svg.fileName()));
        return 1;
    }
    PaintTeachingPattern(painter, SvgSide);
    painter.end();
    return 0;
}
