#pragma once
// A horizontal scroll bar's value with the toolkit's change notification:
// assigning a different value runs the change handler at once, nested inside
// the assignment; assigning the current value runs nothing. Widgets mirror the
// value through the display callback and feed user moves back in Assign().
#include <algorithm>
#include <functional>
#include <utility>

namespace klavion::controls {

class ScrollBar {
public:
    ScrollBar(int maximum, int largeStep, int initial)
        : maximum_(maximum), largeStep_(largeStep), value_(initial) {}
    // Its handlers belong to the one owner that set them.
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

    int Value() const { return value_; }
    int Maximum() const { return maximum_; }
    int LargeStep() const { return largeStep_; }

    void Assign(int value)
    {
        value = std::clamp(value, 0, maximum_);
        if (value == value_)
            return;
        value_ = value;
        if (display_)
            display_(value_);
        if (change_)
            change_();
    }

    void SetChangeHandler(std::function<void()> handler) { change_ = std::move(handler); }
    void SetDisplay(std::function<void(int)> display) { display_ = std::move(display); }

private:
    int maximum_;
    int largeStep_;
    int value_;
    std::function<void()> change_;
    std::function<void(int)> display_;
};

}  // namespace klavion::controls
