// Build tool: writes the program's icon as klavion-<size>.png, one file for
// each size given, for the desktop's icon theme.
#include <QString>

#include <cstdio>

#include "frontends/qt/widgets/drawings.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_icons OUTPUT-FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = QString(argv[i]).toInt();
        const QString path = QString("%1/klavion-%2.png").arg(argv[1]).arg(size);
        if (size <= 0 || !klavion::widgets::PianoIconImage(size).save(path)) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
