#pragma once
// std::bit_cast for the toolchains that lack it (the browser build's libc++):
// the object representation of one trivially copyable value read as another
// of the same size.

#include <cstring>
#include <type_traits>

namespace engine {

template <class To, class From> To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "bitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "bitCast needs trivially copyable types");
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

} // namespace engine
