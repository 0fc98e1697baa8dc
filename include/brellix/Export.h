#pragma once
// What the shared library exports: the classes and functions declared with
// BRELLIX_API in these headers. Everything else in it is hidden or internal.

#if defined(__GNUC__) || defined(__clang__)
#define BRELLIX_API __attribute__((visibility("default")))
#else
#define BRELLIX_API
#endif
