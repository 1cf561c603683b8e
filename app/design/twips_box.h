#pragma once
// A rectangle of a window's layout, in twips (1/1440 inch).

namespace klavion::app {

struct TwipsBox {
    int left, top, width, height;
};

}  // namespace klavion::app
