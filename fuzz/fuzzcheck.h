#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property is a finding like a crash: print where and stop, so libFuzzer keeps
// the input as a crash file.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
