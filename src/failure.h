#pragma once

#include <string>

// How a stage of a run failed, handed to run_tool, which alone reports it:
// a Spanish sentence for standard error and the status the run ends with.
// An empty message means that the stage did not fail.
struct Failure {
    std::string message;
    int status = 1;

    explicit operator bool() const { return !message.empty(); }
};
