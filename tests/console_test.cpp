#include <gtest/gtest.h>

#include "console.h"
#include "support/named_case.h"

namespace {

struct WaitCase : named::Case {
    int status;
    unsigned long processes_in_console;
    bool interactive;
    bool waits;
};

class WaitBeforeClosing : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitBeforeClosing, OnlyAfterAFailureInAWindowOfItsOwn)
{
    const WaitCase& c = GetParam();
    EXPECT_EQ(console_should_wait(c.status, c.processes_in_console, c.interactive), c.waits);
}

// One process in the console: started by a double-click. More: from cmd,
// which outlives the program. None: no console window at all (POSIX).
INSTANTIATE_TEST_SUITE_P(
    Console, WaitBeforeClosing,
    testing::Values(WaitCase{{"FailureAloneInItsWindow"}, 1, 1, true, true},
                    WaitCase{{"PlotterNotFoundAloneInItsWindow"}, 9009, 1, true, true},
                    WaitCase{{"SuccessAloneInItsWindow"}, 0, 1, true, false},
                    WaitCase{{"FailureFromCmd"}, 1, 2, true, false},
                    WaitCase{{"FailureWithInputRedirected"}, 1, 1, false, false},
                    WaitCase{{"FailureWithoutAConsoleWindow"}, 1, 0, true, false}),
    named::ByName());

}  // namespace
