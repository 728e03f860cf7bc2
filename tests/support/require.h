#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/files.h"
#include "support/process.h"

// "" when the program at `path` is there, else what is missing and what
// installs it.
inline std::string missing_program(const std::string& path, const std::string& installed_by)
{
    return file_exists(path) ? "" : path + " is not there (" + installed_by + ")";
}

// Stops a test that needs what `missing` names, unless it is "": a failure
// in CI, whose scripts install everything, and a skip elsewhere.
#define REQUIRE_AVAILABLE(missing)                                                                 \
    do {                                                                                           \
        const std::string why_ = (missing);                                                        \
        if (!why_.empty()) {                                                                       \
            if (in_ci()) {                                                                         \
                FAIL() << why_;                                                                    \
            }                                                                                      \
            GTEST_SKIP() << why_;                                                                  \
        }                                                                                          \
    } while (false)
