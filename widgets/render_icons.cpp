// Build tool: writes the window icon as klavion-<size>.png for the desktop's
// icon theme.
#include <QString>

#include <cstdio>

#include "widgets/drawings.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_icons OUTPUT-FOLDER\n");
        return 2;
    }
    for (int size : {32, 48, 64, 128, 256}) {
        const QString path = QString("%1/klavion-%2.png").arg(argv[1]).arg(size);
        if (!klavion::widgets::PianoIconImage(size).save(path)) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
