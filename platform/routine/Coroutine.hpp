#pragma once

// The one place that knows where the coroutine machinery lives: <coroutine> with g++, and
// <experimental/coroutine> with the browser toolchain's libc++ 13, which has no <coroutine>.
#if !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace Platform::Coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Platform::Coro
#else
#include <coroutine>
namespace Platform::Coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Platform::Coro
#endif
