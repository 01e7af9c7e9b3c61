// The coroutine types under one name: <coroutine> where the standard library has it, its
// earlier experimental form in the browser build's library, which lacks it.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace hr::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace hr::co
#else
#include <experimental/coroutine>
namespace hr::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hr::co
#endif
