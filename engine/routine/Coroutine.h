#pragma once

// The coroutine library types under one name on every standard library we build with: libstdc++ and
// newer libc++ have <coroutine>; libc++ 13 (the one the web toolchain ships) has them only in
// <experimental/coroutine>, which its clang accepts in C++20 mode.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::Coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace Engine::Coro
#else
#include <experimental/coroutine>
namespace Engine::Coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Engine::Coro
#endif
