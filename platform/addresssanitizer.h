#pragma once

// KESTROVA_UNDER_ASAN is defined in builds with the address sanitizer, where memory that
// this program would map and carve up itself comes from the ordinary heap instead, so
// that the sanitizer sees each block.
#if defined(__SANITIZE_ADDRESS__)
#define KESTROVA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROVA_UNDER_ASAN 1
#endif
#endif
