#pragma once
// The scrolling title's movement: each step moves the line one pixel left;
// once its first copy has left the panel the line starts again a pixel after
// where its second copy was, so the second copy follows the first.

#include <algorithm>
#include <cstdint>

namespace tavo::mainwindow {

struct TitleStep {
    int titleX = 0;   // the first copy's left edge after the step
    int secondX = 0;  // the second copy's
    // The copy furthest left; the other one starts a line's width after it.
    int Leftmost() const { return std::min(titleX, secondX); }
};

// One step of a line `width` pixels wide whose first copy starts at `x`.
inline TitleStep StepTitle(int x, int width) {
    x -= 1;
    if (x + width >= 0)
        return {x, x + width};
    const int second = x - 1;
    return {second + width, second};
}

// Where the first copy starts after `steps` steps from `x`, without taking
// them one by one: a line at least three pixels wide soon runs through the
// places -2 down to -width, again and again.
inline int AdvanceTitle(int x, int width, int64_t steps) {
    for (; steps > 0 && (width < 3 || x > -2 || x < -width); --steps)
        x = StepTitle(x, width).titleX;
    if (steps > 0) {
        const int64_t period = width - 1;
        const int64_t taken = -2 - int64_t(x);  // steps already taken into the cycle
        x = int(-2 - (taken + steps) % period);
    }
    return x;
}

}  // namespace tavo::mainwindow
