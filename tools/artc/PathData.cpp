/*
 * Turns path text into move, line, cubic and close calls on a Path. The run loop picks a command
 * letter or repeats the last one, and executeOnce reads its arguments and draws from the current
 * point. Quadratics are raised to cubics; arcs go through appendArc, which finds the ellipse's
 * centre and cuts the sweep into short cubics. The current point, subpath start and last control
 * point carry over between commands. The first error ends parsing with its byte position.
 */
#include "artc/PathData.h"

#include "artc/NumberScanner.h"

#include <cmath>
#include <numbers>

namespace artc {

using engine::Path;
using engine::Point;

// For radii 1, from (1, 0) to (0, 1), with sweep set and largeArc not, the half difference is
// (0.5, -0.5), lambda 0.5 and coef 1. That puts the centre at (0, 0), theta1 at 0 and dtheta at a
// quarter turn, so one cubic is added. The path must already stand at `from`, which is not
// appended here.
void appendArc(Path& path, Point from, double rx, double ry, double xAxisDegrees, bool largeArc,
               bool sweep, Point to) {
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (from == to)
        return;
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = xAxisDegrees * std::numbers::pi / 180.0;
    const double cs = std::cos(phi), sn = std::sin(phi);
    // Step 1: the midpoint difference in the ellipse's axes.
    const double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
    const double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    // Radii too small to reach the end point are scaled up uniformly.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // With radii 1 and end points 4 apart, lambda is 4 and both radii double to 2, just enough to
    // reach.
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    // Step 2: the centre.
    const double rx2 = rx * rx, ry2 = ry * ry;
    double num = rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1;
    const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
    // After scaling up, num is zero in exact arithmetic; rounding can push it below, and sqrt
    // would then give NaN.
    num = std::max(num, 0.0);
    double coef = den == 0 ? 0 : std::sqrt(num / den);
    // Two ellipses of this size pass through both points; the sign chooses between their centres.
    if (largeArc == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
    const double cx = cs * cxp - sn * cyp + (from.x + to.x) / 2;
    const double cy = sn * cxp + cs * cyp + (from.y + to.y) / 2;
    // Step 3: start angle and sweep.
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    double dtheta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    // Coordinates so far apart that the ellipse overflows leave nothing to
    // draw but the chord.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta1) ||
        !std::isfinite(dtheta)) {
        path.lineTo(to);
        return;
    }
    // atan2 gives the shorter way round, so a full turn is added or removed when sweep asks for
    // the other direction: -90 degrees with sweep set becomes 270.
    if (!sweep && dtheta > 0)
        dtheta -= 2 * std::numbers::pi;
    else if (sweep && dtheta < 0)
        dtheta += 2 * std::numbers::pi;
    // Segments of at most a quarter turn keep the cubic within 0.03% of the
    // ellipse.
    const int segments =
        std::max(1, static_cast<int>(std::ceil(std::fabs(dtheta) / (std::numbers::pi / 2) - 1e-9)));
    const double delta = dtheta / segments;
    // Scales the tangents to control point distance, about 0.5523 for a quarter turn. It takes
    // delta's sign, so negative sweeps need no separate case.
    const double k = 4.0 / 3.0 * std::tan(delta / 4);
    const auto onEllipse = [&](double t) {
        const double ex = rx * std::cos(t), ey = ry * std::sin(t);
        return Point{cs * ex - sn * ey + cx, sn * ex + cs * ey + cy};
    };
    const auto tangent = [&](double t) {
        const double ex = -rx * std::sin(t), ey = ry * std::cos(t);
        return Point{cs * ex - sn * ey, sn * ex + cs * ey};
    };
    double t = theta1;
    Point p0 = from;
    for (int i = 0; i < segments; ++i) {
        const double t2 = t + delta;
        // The last segment ends on `to` itself, so rounding in the angles leaves no gap before the
        // next command.
        const Point p3 = i == segments - 1 ? to : onEllipse(t2);
        path.cubicTo(p0 + tangent(t) * k, p3 - tangent(t2) * k, p3);
        p0 = p3;
        t = t2;
    }
}

namespace {

// Number of arguments each command takes per repetition.
int argumentCount(char upper) {
    switch (upper) {
    case 'M':
    case 'L':
    case 'T':
        return 2;
    case 'H':
    case 'V':
        return 1;
    case 'C':
        return 6;
    case 'S':
    case 'Q':
        return 4;
    case 'A':
        return 7;
    case 'Z':
        return 0;
    default:
        return -1;
    }
}

class PathDataParser {
  public:
    explicit PathDataParser(std::string_view d) : s_(d) {}

    engine::Result<Path, PathDataError> run() {
        s_.skipSpaces();
        if (s_.atEnd())
            return path_;
        char command = 0;
        while (true) {
            s_.skipSpaces();
            if (s_.atEnd())
                break;
            const std::size_t at = s_.position();
            const char c = s_.peek();
            if (argumentCount(static_cast<char>(c & ~0x20)) >= 0 && !s_.atNumber()) {
                command = c;
                s_.advance();
            } else if (!s_.atNumber()) {
                return error(at, std::string("unknown path command '") + c + "'");
            } else if (command == 0) {
                return error(at, "path data must begin with a move-to command");
            } else if ((command | 0x20) == 'z') {
                // Close-path takes no arguments, so repeating it would consume nothing and the
                // loop would never end.
                return error(at, "number after close-path");
            }
            // else: an implicit repeat of the previous command.
            if (path_.empty() && (command | 0x20) != 'm')
                return error(at, "path data must begin with a move-to command");
            // Each pass consumes one set of arguments: "M0 0 5 5 9 9" runs as one move to (0, 0),
            // then lines to (5, 5) and (9, 9).
            if (auto e = executeOnce(command))
                return std::move(*e);
            // After a move-to, further coordinate pairs are line-tos.
            if (command == 'M')
                command = 'L';
            else if (command == 'm')
                command = 'l';
        }
        return path_;
    }

  private:
    static PathDataError error(std::size_t at, std::string message) {
        return {at, std::move(message) + " at position " + std::to_string(at)};
    }

    std::optional<double> arg(std::optional<PathDataError>& err) {
        s_.skipSeparator();
        // Taken after the separator, so an error points to where the number should begin.
        const std::size_t at = s_.position();
        auto v = s_.number();
        if (!v && !err)
            err = error(at, s_.atEnd() ? "missing number" : "expected a number");
        return v;
    }

    // Reads all arguments before drawing, so a bad one leaves the path and current point
    // untouched.
    std::optional<PathDataError> executeOnce(char cmd) {
        const bool rel = cmd >= 'a' && cmd <= 'z';
        const char up = static_cast<char>(cmd & ~0x20);
        std::optional<PathDataError> err;
        double v[7] = {};
        const int n = argumentCount(up);
        for (int i = 0; i < n && !err; ++i) {
            // Flags are read as single characters because they may touch what follows: in "a5 5 0
            // 1110 10" the flags are 1 and 1 and the end point is (10, 10), where number() would
            // have taken 1110.
            if (up == 'A' && (i == 3 || i == 4)) {
                s_.skipSeparator();
                const std::size_t at = s_.position();
                const auto f = s_.flag();
                if (!f)
                    err = error(at, "expected an arc flag (0 or 1)");
                else
                    v[i] = *f ? 1 : 0;
            } else if (auto x = arg(err)) {
                v[i] = *x;
            }
        }
        if (err)
            return err;
        // Copied before cur_ moves, so all points of a relative curve are offsets from the
        // command's starting point.
        const Point base = rel ? cur_ : Point{};
        const auto pt = [&](int i) { return Point{v[i], v[i + 1]} + base; };
        // The reflected control point for S and T only follows a curve of the
        // same family; otherwise it is the current point.
        const char prev = lastCurve_;
        // Cleared for every command; only cubic() and quad() set it again, so a line between two
        // curves breaks the reflection.
        lastCurve_ = 0;
        switch (up) {
        case 'M':
            cur_ = start_ = pt(0);
            path_.moveTo(cur_);
            break;
        case 'L':
            lineTo(pt(0));
            break;
        case 'H':
            lineTo({v[0] + (rel ? cur_.x : 0), cur_.y});
            break;
        case 'V':
            lineTo({cur_.x, v[0] + (rel ? cur_.y : 0)});
            break;
        case 'C':
            cubic(pt(0), pt(2), pt(4));
            break;
        case 'S': {
            // Mirrors the last control point through the current point: (8, 3) about (10, 0) gives
            // (12, -3).
            const Point c1 = prev == 'C' ? cur_ * 2 - ctrl_ : cur_;
            cubic(c1, pt(0), pt(2));
            break;
        }
        case 'Q':
            quad(pt(0), pt(2));
            break;
        case 'T': {
            const Point c = prev == 'Q' ? cur_ * 2 - ctrl_ : cur_;
            quad(c, pt(0));
            break;
        }
        case 'A': {
            ensureMoved();
            const Point to = pt(5);
            appendArc(path_, cur_, v[0], v[1], v[2], v[3] != 0, v[4] != 0, to);
            cur_ = to;
            break;
        }
        case 'Z':
            path_.close();
            // Drawing after a close-path starts at the subpath's start.
            cur_ = start_;
            // The move waits until something is drawn, so a path ending in a close gets no stray
            // subpath.
            needsMove_ = true;
            break;
        default:
            break;
        }
        return std::nullopt;
    }

    // After a close-path, a drawing command implicitly starts a new subpath
    // at the closed one's start.
    void ensureMoved() {
        if (needsMove_) {
            path_.moveTo(cur_);
            needsMove_ = false;
        }
    }
    void lineTo(Point p) {
        ensureMoved();
        path_.lineTo(p);
        cur_ = p;
    }
    void cubic(Point c1, Point c2, Point end) {
        ensureMoved();
        path_.cubicTo(c1, c2, end);
        ctrl_ = c2;
        cur_ = end;
        lastCurve_ = 'C';
    }
    void quad(Point c, Point end) {
        ensureMoved();
        // Each cubic control point lies two thirds of the way from an end to c: (0, 0), (3, 3),
        // (6, 0) gives (2, 2) and (4, 2). ctrl_ keeps c itself, since that is the point T
        // reflects.
        path_.cubicTo(cur_ + (c - cur_) * (2.0 / 3.0), end + (c - end) * (2.0 / 3.0), end);
        ctrl_ = c;
        cur_ = end;
        lastCurve_ = 'Q';
    }

    NumberScanner s_;
    Path path_;
    // ctrl_ has meaning only while lastCurve_ is set.
    Point cur_, start_, ctrl_;
    char lastCurve_ = 0;
    bool needsMove_ = false;
};

} // namespace

engine::Result<Path, PathDataError> parsePathData(std::string_view d) {
    return PathDataParser(d).run();
}

} // namespace artc
