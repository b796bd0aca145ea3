#pragma once
/// `KILN_ASSERT(condition, message)`: a programmer error caught where it happens. When the
/// condition is false the program prints the condition, the message and the place to stderr
/// and aborts, instead of running on into undefined behaviour (an empty `Ref` dereferenced, a
/// component's owner read before it is attached, a frame step run outside the frame).
///
/// The checks are on in every build but a release one: the dev preset (-O2 with NDEBUG), the
/// sanitizer and clang builds and the tests keep them, so they do not follow NDEBUG. A Release
/// or MinSizeRel build (the web build) defines KILN_NO_ASSERTS (see CMakeLists.txt), and then
/// the condition is not evaluated. Keep conditions free of side effects.

namespace kiln::detail {

[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace kiln::detail

#if defined(KILN_NO_ASSERTS)
#define KILN_ASSERT(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#else
#define KILN_ASSERT(condition, message)                  \
    (static_cast<bool>(condition) ? static_cast<void>(0) \
                                  : ::kiln::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
