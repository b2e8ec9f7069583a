#pragma once
// The fuzz targets' one view of a decoder's answer: whether it succeeded
// and, if so, the value. Works for a std::variant<Value, Error> and for an
// engine::Result alike, so a change of return type touches nothing else.

#include <variant>

namespace fuzz {

template <class R> bool succeeded(const R& result) {
    if constexpr (requires { result.ok(); })
        return result.ok();
    else
        return result.index() == 0;
}

// The value of a successful result; null otherwise.
template <class R> const auto* valueOf(const R& result) {
    if constexpr (requires { result.ok(); })
        return result.ok() ? &*result : nullptr;
    else
        return std::get_if<0>(&result);
}

} // namespace fuzz
