// Writes the bundled default texture, a 256 x 256 teaching pattern in a 24-bit
// Windows bitmap, to the path given as the only argument.
#include "TeachingPattern.h"

#include <QImageWriter>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "bmp");
    if (!writer.write(TeachingPattern(256))) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
