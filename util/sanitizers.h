#pragma once

namespace util {

// Whether this build runs under AddressSanitizer. GCC announces it with __SANITIZE_ADDRESS__,
// clang only through __has_feature, so code that steps aside for the sanitizer asks here.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool address_sanitizer = true;
#else
inline constexpr bool address_sanitizer = false;
#endif
#else
inline constexpr bool address_sanitizer = false;
#endif

}  // namespace util
