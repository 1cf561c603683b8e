/*
 * Loads the banner, exit sign and program icon from the built-in resources, and draws them when no
 * usable stored picture is found. StoredPictureBytes writes the layout that Stored reads back, so
 * the two have to change together. A null image from Stored is the signal to draw instead.
 */
#include "frontends/qt/widgets/drawings.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <cstring>

namespace klavion::widgets {

namespace {

// A stored picture: width and height (32 bits each, this machine's order),
// then the pixels as premultiplied 32-bit ARGB, row by row. Kept as pixels,
// not PNG, so that showing one decodes nothing and loads no image plugins.
QImage Stored(const QString& name)
{
    QFile file(":/pictures/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::uint32_t size[2];
    if (bytes.size() < static_cast<qsizetype>(sizeof size))
        return {};
    std::memcpy(size, bytes.constData(), sizeof size);
    QImage image(static_cast<int>(size[0]), static_cast<int>(size[1]), QImage::Format_ARGB32_Premultiplied);
    // The length must match exactly before anything is copied: a 32 by 32 picture takes 8 + 32 *
    // 32 * 4 = 4104 bytes.
    if (image.isNull() || bytes.size() != static_cast<qsizetype>(sizeof size) + image.sizeInBytes())
        return {};
    std::memcpy(image.bits(), bytes.constData() + sizeof size, image.sizeInBytes());
    return image;
}

QPixmap StoredOrDrawn(const char* name, qreal dpr, QPixmap (*draw)(qreal))
{
    // A ratio in between, such as 1.5, has no stored picture and goes straight to drawing.
    if (dpr == 1.0 || dpr == 2.0) {
        const QImage stored = Stored(QString("%1-%2").arg(name).arg(static_cast<int>(dpr)));
        if (!stored.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(stored);
            // Without this a picture stored for ratio 2 would show at twice its intended size.
            pixmap.setDevicePixelRatio(dpr);
            return pixmap;
        }
    }
    return draw(dpr);
}

}  // namespace

QByteArray StoredPictureBytes(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::uint32_t size[2] = {static_cast<std::uint32_t>(pixels.width()),
                                   static_cast<std::uint32_t>(pixels.height())};
    QByteArray bytes(reinterpret_cast<const char*>(size), sizeof size);
    // Rows of 32-bit pixels have no padding, so the pixels can be appended as one block.
    bytes.append(reinterpret_cast<const char*>(pixels.constBits()), pixels.sizeInBytes());
    return bytes;
}

QPixmap StoredProductBanner(qreal dpr)
{
    return StoredOrDrawn("banner", dpr, ProductBanner);
}

QPixmap StoredExitSign(qreal dpr)
{
    return StoredOrDrawn("exit", dpr, ExitSign);
}

QIcon PianoIcon()
{
    QIcon icon;
    for (int size : {32, 64}) {
        const QImage stored = Stored(QString("icon-%1").arg(size));
        icon.addPixmap(QPixmap::fromImage(stored.isNull() ? PianoIconImage(size) : stored));
    }
    return icon;
}

}  // namespace klavion::widgets
