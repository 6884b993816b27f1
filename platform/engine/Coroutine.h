#pragma once

// The C++20 coroutine library types under one name. Some standard libraries that ship with compilers
// which already support coroutines (libc++ 13, used by the browser build) only have the pre-standard
// <experimental/coroutine>; the compiler accepts its types for the same language feature.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::Coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Engine::Coro
#else
#include <experimental/coroutine>
namespace Engine::Coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Engine::Coro
#endif
