/*
 * Loads pictures from the program's resources into 32-bit bitmaps, draws them with alpha and makes
 * an icon of one. LoadPicture answers missing or malformed data with an empty Picture, and
 * DrawPicture and MakeIcon pass over an empty one, so callers need no check of their own.
 */
#include "win32/pictures.h"

#include <cstdint>
#include <cstring>

namespace klavion::win32 {

Picture LoadPicture(HINSTANCE instance, int id)
{
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (found == nullptr)
        return {};
    const DWORD size = SizeofResource(instance, found);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    std::uint32_t extent[2];
    if (bytes == nullptr || size < sizeof extent)
        return {};
    std::memcpy(extent, bytes, sizeof extent);
    // The size must match exactly, as the copy below takes its length from the extent: a picture
    // of 2 by 3 needs 24 bytes of pixels and 8 of extent, 32 in all.
    const std::size_t pixels = std::size_t{extent[0]} * extent[1] * 4;
    if (size != sizeof extent + pixels)
        return {};

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(extent[0]);
    info.bmiHeader.biHeight = -static_cast<LONG>(extent[1]);  // top-down, as stored
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return {};
    // The stored pixels are premultiplied ARGB in memory order B, G, R, A:
    // what AlphaBlend takes.
    std::memcpy(bits, bytes + sizeof extent, pixels);
    return {bitmap, static_cast<int>(extent[0]), static_cast<int>(extent[1])};
}

void DrawPicture(HDC dc, const Picture& picture, const RECT& where)
{
    if (picture.bitmap == nullptr)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture.bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, where.left, where.top, where.right - where.left, where.bottom - where.top, source, 0, 0,
               picture.width, picture.height, blend);
    // The bitmap must leave the context before the context is deleted, as it is drawn again later.
    SelectObject(source, old);
    DeleteDC(source);
}

HICON MakeIcon(const Picture& picture)
{
    if (picture.bitmap == nullptr)
        return nullptr;
    HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, picture.bitmap};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the mask goes here and the picture's own bitmap
    // stays with the picture.
    DeleteObject(mask);
    return icon;
}

}  // namespace klavion::win32
