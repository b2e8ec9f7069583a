#include "artc/SvgTransform.h"

#include "artc/NumberScanner.h"

#include <cmath>
#include <numbers>
#include <string>

namespace artc {

using engine::Affine;

namespace {

std::optional<Affine> single(std::string_view name, const double* v, int n) {
    const auto is = [&](int count) { return n == count; };
    if (name == "matrix" && is(6))
        return Affine{v[0], v[1], v[2], v[3], v[4], v[5]};
    if (name == "translate" && (is(1) || is(2)))
        return Affine::translation(v[0], n == 2 ? v[1] : 0);
    if (name == "scale" && (is(1) || is(2)))
        return Affine::scaling(v[0], n == 2 ? v[1] : v[0]);
    if (name == "rotate" && is(1))
        return Affine::rotationDegrees(v[0]);
    if (name == "rotate" && is(3))
        return Affine::translation(v[1], v[2]) * Affine::rotationDegrees(v[0]) *
               Affine::translation(-v[1], -v[2]);
    if (name == "skewX" && is(1))
        return Affine{1, 0, std::tan(v[0] * std::numbers::pi / 180), 1, 0, 0};
    if (name == "skewY" && is(1))
        return Affine{1, std::tan(v[0] * std::numbers::pi / 180), 0, 1, 0, 0};
    return std::nullopt;
}

} // namespace

std::optional<Affine> parseTransform(std::string_view text) {
    NumberScanner s(text);
    Affine result;
    s.skipSpaces();
    while (!s.atEnd()) {
        const std::size_t nameStart = s.position();
        while (!s.atEnd() &&
               ((s.peek() >= 'a' && s.peek() <= 'z') || (s.peek() >= 'A' && s.peek() <= 'Z')))
            s.advance();
        const std::string_view name = text.substr(nameStart, s.position() - nameStart);
        s.skipSpaces();
        if (name.empty() || s.peek() != '(')
            return std::nullopt;
        s.advance();
        double v[6] = {};
        int n = 0;
        s.skipSpaces();
        while (s.peek() != ')') {
            if (n > 0)
                s.skipSeparator();
            const auto x = n < 6 ? s.number() : std::nullopt;
            if (!x)
                return std::nullopt;
            v[n++] = *x;
            s.skipSpaces();
        }
        s.advance();
        const auto t = single(name, v, n);
        if (!t)
            return std::nullopt;
        result = result * *t;
        s.skipSeparator();
    }
    return result;
}

} // namespace artc
