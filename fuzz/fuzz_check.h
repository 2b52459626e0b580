#pragma once

#include <cstdio>
#include <cstdlib>

// A property the fuzz target holds the code to. A broken one aborts, which
// libFuzzer reports as a crash and keeps the input that caused it.
#define MIVVO_FUZZ_CHECK(condition, what)                                                       \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "property broken at %s:%d: %s\n", __FILE__, __LINE__, (what)); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)
