#pragma once
// A point and a rectangle in the window convention of the charts: right and bottom lie just
// outside.

struct ChartPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ChartRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    ChartRect Deflated(int n) const { return {left + n, top + n, right - n, bottom - n}; }
    ChartRect Normalized() const;
    bool operator==(const ChartRect&) const = default;
};

inline ChartRect ChartRect::Normalized() const {
    ChartRect r = *this;
    if (r.left > r.right) {
        r.left = right;
        r.right = left;
    }
    if (r.top > r.bottom) {
        r.top = bottom;
        r.bottom = top;
    }
    return r;
}
