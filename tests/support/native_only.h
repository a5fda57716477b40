#pragma once

#include <gtest/gtest.h>

// Skips a test that needs what only a native build's processes have: a fork of the test itself,
// signals that kill a running game, or a file size limit that stands for a full disk. The
// WebAssembly build's tests run under node, which has none of them.
#ifdef __EMSCRIPTEN__
#define NY_NATIVE_ONLY(what) GTEST_SKIP() << "native builds only: " << (what)
#else
#define NY_NATIVE_ONLY(what) static_cast<void>(0)
#endif
