/*
 * Loads pictures from the program's resources into DIB sections and blends them onto a device
 * context. DpiPicture owns up to three: the stored ones, loaded in its constructor, and one scaled
 * copy that ScaledTo makes on demand and replaces when another size is needed. A failed load or
 * allocation leaves an empty Picture, which DrawPicture skips, so a missing resource shows as
 * nothing drawn.
 */
#include "frontends/win32/pictures.h"

#include <cstring>

#include "frontends/win32/dpi.h"
#include "frontends/win32/picture_scaling.h"

namespace klavion::win32 {

namespace {

// An empty top-down 32-bit picture.
Picture MakePicture(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as stored
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The pixel memory belongs to the bitmap and goes with DeleteObject. At 32 bits a pixel the
    // rows have no padding, so a whole picture can be copied in one go.
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return {};
    return {bitmap, static_cast<std::uint32_t*>(bits), width, height};
}

void Delete(Picture& picture)
{
    if (picture.bitmap != nullptr)
        DeleteObject(picture.bitmap);
    picture = {};
}

}  // namespace

Picture LoadPicture(HINSTANCE instance, int id)
{
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_RCDATA);
    if (found == nullptr)
        return {};
    const DWORD size = SizeofResource(instance, found);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    std::uint32_t extent[2];
    if (bytes == nullptr || size < sizeof extent)
        return {};
    std::memcpy(extent, bytes, sizeof extent);
    const std::size_t pixels = std::size_t{extent[0]} * extent[1] * 4;
    // The size must match exactly: a 2 × 3 picture is 8 bytes of extent and 24 of pixels, 32 in
    // all.
    if (size != sizeof extent + pixels)
        return {};
    Picture picture = MakePicture(static_cast<int>(extent[0]), static_cast<int>(extent[1]));
    // The stored pixels are premultiplied ARGB in memory order B, G, R, A:
    // what AlphaBlend takes.
    if (picture.pixels != nullptr)
        std::memcpy(picture.pixels, bytes + sizeof extent, pixels);
    return picture;
}

void DrawPicture(HDC dc, const Picture& picture, const RECT& where)
{
    if (picture.bitmap == nullptr)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture.bitmap);
    // The constant 255 adds no fading of its own; AC_SRC_ALPHA takes each pixel's own alpha.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, where.left, where.top, where.right - where.left, where.bottom - where.top, source, 0, 0,
               picture.width, picture.height, blend);
    // A bitmap still selected into a context cannot be deleted, so it is taken out first.
    SelectObject(source, old);
    DeleteDC(source);
}

DpiPicture::DpiPicture(HINSTANCE instance, int ratioOneId, int ratioTwoId)
    : one_(LoadPicture(instance, ratioOneId)), two_(ratioTwoId != 0 ? LoadPicture(instance, ratioTwoId) : Picture{})
{
}

DpiPicture::~DpiPicture()
{
    Delete(one_);
    Delete(two_);
    Delete(scaled_);
}

void DpiPicture::Draw(HDC dc, const RECT& where, int dpi)
{
    if (dpi <= DefaultDpi)
        return DrawPicture(dc, one_, where);
    DrawPicture(dc, ScaledTo(where.right - where.left, where.bottom - where.top), where);
}

// The reference holds until a call that needs another scaled size, which deletes the copy it may
// refer to.
const Picture& DpiPicture::ScaledTo(int width, int height)
{
    const Picture& largest = two_.bitmap != nullptr ? two_ : one_;
    if (largest.bitmap == nullptr || width <= 0 || height <= 0 ||
        (width == largest.width && height == largest.height))
        return largest;
    if (scaled_.width == width && scaled_.height == height)
        return scaled_;
    Delete(scaled_);
    // On failure this is an empty picture of 0 × 0, which matches no size that gets this far, so
    // the next draw tries again.
    scaled_ = MakePicture(width, height);
    if (scaled_.pixels != nullptr) {
        const auto pixels = ScalePremultiplied(largest.pixels, largest.width, largest.height, width, height);
        std::memcpy(scaled_.pixels, pixels.data(), pixels.size() * sizeof pixels[0]);
    }
    return scaled_;
}

}  // namespace klavion::win32
