// What the C++ library of Debian's Emscripten (3.1.6) lacks of C++20 and the
// engine uses, supplied from the compiler's built-ins. The browser build
// includes this file ahead of every C++ source (cmake/web.cmake); a library
// that has these already leaves this file empty.
#pragma once

#if defined(__cplusplus)
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
// The bits of from as a To of the same size.
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
