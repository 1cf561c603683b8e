// Build tool: draws the window's pictures into OUTPUT-FOLDER in the form the
// program stores them (stored_pictures.cpp): banner-1, banner-2, exit-1 and
// exit-2 for screens of ratio 1 and 2, and icon-32 and icon-64; and for
// Windows the program's icon, klavion.ico, the drag's pointer, note.cur, and
// the About dialog's page, page-32, stored as the others are.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <vector>

#include "frontends/qt/widgets/drawings.h"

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
    QFile page(QString("%1/page-32").arg(argv[1]));
    if (!page.open(QIODevice::WriteOnly) ||
        page.write(StoredPictureBytes(PageIcon().pixmap(32, 32).toImage())) < 0) {
        std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(page.fileName()));
        return 1;
    }
    // A cursor file is an icon file of type 2 whose entry holds the hot
    // spot where an icon's holds its planes and bit count.
    const QCursor note = EighthNoteCursor(1);
    QBuffer cursor;
    cursor.open(QIODevice::WriteOnly);
    note.pixmap().toImage().save(&cursor, "ICO");
    QByteArray bytes = cursor.data();
    const QPoint hotSpot = note.hotSpot();
    bytes[2] = 2;
    bytes[6 + 4] = static_cast<char>(hotSpot.x());
    bytes[6 + 5] = 0;
    bytes[6 + 6] = static_cast<char>(hotSpot.y());
    bytes[6 + 7] = 0;
    QFile cursorFile(QString("%1/note.cur").arg(argv[1]));
    if (bytes.size() < 22 || !cursorFile.open(QIODevice::WriteOnly) || cursorFile.write(bytes) < 0) {
        std::fprintf(stderr, "render_pictures: cannot write %s/note.cur\n", argv[1]);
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
