#pragma once
// The window's pictures, kept in the program as the Linux build stores them
// (width and height, then premultiplied 32-bit pixels, row by row), shown
// with their alpha.
#include <windows.h>

namespace klavion::win32 {

struct Picture {
    HBITMAP bitmap = nullptr;  // a top-down 32-bit DIB section
    int width = 0;
    int height = 0;
};

// The picture stored as resource `id`; an empty one when it is missing.
Picture LoadPicture(HINSTANCE instance, int id);
// Draws `picture` into `where`, scaled to it.
void DrawPicture(HDC dc, const Picture& picture, const RECT& where);
// The window icon made from a picture.
HICON MakeIcon(const Picture& picture);

}  // namespace klavion::win32
