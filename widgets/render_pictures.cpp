// Build tool: draws the window's pictures into OUTPUT-FOLDER in the form the
// program stores them (stored_pictures.cpp): banner-1, banner-2, exit-1 and
// exit-2 for screens of ratio 1 and 2, and icon-32 and icon-64; and the
// program's icon for Windows, klavion.ico.
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <vector>

#include "widgets/drawings.h"

using namespace klavion::widgets;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_pictures OUTPUT-FOLDER\n");
        return 2;
    }
    // Text needs an application object; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::vector<std::pair<QString, QImage>> pictures = {
        {"banner-1", ProductBanner(1).toImage()}, {"banner-2", ProductBanner(2).toImage()},
        {"exit-1", ExitSign(1).toImage()},        {"exit-2", ExitSign(2).toImage()},
        {"icon-32", PianoIconImage(32)},          {"icon-64", PianoIconImage(64)},
    };
    if (!PianoIconImage(32).save(QString("%1/klavion.ico").arg(argv[1]), "ICO")) {
        std::fprintf(stderr, "render_pictures: cannot write %s/klavion.ico\n", argv[1]);
        return 1;
    }
    for (const auto& [name, image] : pictures) {
        QFile file(QString("%1/%2").arg(argv[1], name));
        if (!file.open(QIODevice::WriteOnly) || file.write(StoredPictureBytes(image)) < 0) {
            std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
