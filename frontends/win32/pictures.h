#pragma once
// The window's pictures, kept in the program as the Linux build stores them
// (width and height, then premultiplied 32-bit pixels, row by row), shown
// with their alpha at any DPI.
#include <windows.h>

#include <cstdint>

namespace klavion::win32 {

struct Picture {
    HBITMAP bitmap = nullptr;  // a top-down 32-bit DIB section
    std::uint32_t* pixels = nullptr;  // its pixels, premultiplied B, G, R, A in memory
    int width = 0;
    int height = 0;
};

// The picture stored as resource `id`; an empty one when it is missing.
Picture LoadPicture(HINSTANCE instance, int id);
// Draws `picture` into `where`, stretched to it.
void DrawPicture(HDC dc, const Picture& picture, const RECT& where);

// A picture stored for ratio 1 (96 dpi) and, for most, ratio 2 (192 dpi),
// drawn at a window's DPI: the first at 96 dpi and below; above, the
// largest one at its own size when that is the size asked, else scaled
// smoothly to it, once for each size it is drawn at.
class DpiPicture {
public:
    DpiPicture(HINSTANCE instance, int ratioOneId, int ratioTwoId = 0);
    ~DpiPicture();
    DpiPicture(const DpiPicture&) = delete;
    DpiPicture& operator=(const DpiPicture&) = delete;

    void Draw(HDC dc, const RECT& where, int dpi);

private:
    const Picture& ScaledTo(int width, int height);

    Picture one_;
    Picture two_;     // empty when only the first is stored
    Picture scaled_;  // the last size asked
};

}  // namespace klavion::win32
