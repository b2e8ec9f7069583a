#pragma once
// Small geometry value types shared by the whole engine: points, rectangles
// and 2D affine transforms. Units are whatever space the caller is in
// (stage units, an object's local units, or device pixels).

#include <algorithm>
#include <cmath>

namespace engine {

struct Point {
    double x = 0;
    double y = 0;

    constexpr bool operator==(const Point&) const = default;
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(double s) const { return {x * s, y * s}; }
};

// An axis-aligned rectangle, in real units (BasicRect<double>: stage or local
// units, or device pixels with fractions) or in whole pixels (BasicRect<int>:
// what gets cleared, redrawn and uploaded to the screen). An empty rectangle
// (w or h <= 0) contains nothing and is the identity of united().
template <class T> struct BasicRect {
    T x = 0;
    T y = 0;
    T w = 0;
    T h = 0;

    constexpr bool operator==(const BasicRect&) const = default;
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    constexpr T right() const { return x + w; }
    constexpr T bottom() const { return y + h; }
    constexpr bool contains(Point p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
    static constexpr BasicRect fromEdges(T l, T t, T r, T b) { return {l, t, r - l, b - t}; }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr BasicRect united(const BasicRect& o) const {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        return fromEdges(std::min(x, o.x), std::min(y, o.y), std::max(right(), o.right()),
                         std::max(bottom(), o.bottom()));
    }
    constexpr BasicRect intersected(const BasicRect& o) const {
        const T l = std::max(x, o.x), t = std::max(y, o.y);
        const T r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t)
            return {};
        return fromEdges(l, t, r, b);
    }
    constexpr BasicRect inflated(T d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
    // The same rectangle in real units.
    constexpr BasicRect<double> toRect() const {
        return {double(x), double(y), double(w), double(h)};
    }
};

using Rect = BasicRect<double>;
using DeviceRect = BasicRect<int>;

// A 2D affine transform mapping (x, y) to (a*x + c*y + tx, b*x + d*y + ty),
// the same convention as cairo_matrix_t and SVG's matrix(a b c d e f).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr bool operator==(const Affine&) const = default;

    static constexpr Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotationDegrees(double deg) {
        const double r = deg * 3.14159265358979323846 / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    // (this * o) applies o first, then this: parent.then(child) style is
    // written parentToWorld * childToParent.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Point apply(Point p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    constexpr double determinant() const { return a * d - b * c; }
    constexpr bool invertible() const { return determinant() != 0; }
    // The inverse; the identity when the transform is singular (a zero scale),
    // so callers never divide by zero.
    constexpr Affine inverted() const {
        const double det = determinant();
        if (det == 0)
            return {};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Bounding box of a rectangle after the transform.
    Rect mapRect(const Rect& r) const {
        if (r.empty())
            return {};
        const Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                            apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const Point& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return Rect::fromEdges(l, t, rr, bb);
    }
};

} // namespace engine
