#pragma once

#include <memory>
#include <string>

#include "support/process.h"

// An X display of a test's own, from Xvfb, where windows open unseen and can
// still be looked at: their titles read, a picture taken, keys typed. It
// ends with the object.
class VirtualDisplay {
public:
    // "" when the tools it needs are there, else which one is missing.
    static std::string why_not();

    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or "" when Xvfb did not start.
    const std::string& name() const { return name_; }

    // The id of the first window whose title holds `part`, once one shows;
    // "" at the deadline.
    std::string wait_for_window(const std::string& part, int seconds) const;
    // Every window's id and title, one a line, as xwininfo lists them.
    std::string window_list() const;
    // Saves a picture of the window `id` as PNG at `path`, raised first.
    bool screenshot(const std::string& id, const std::string& path) const;
    // Gives the window `id` the keyboard and types `line`, then Enter.
    void type_line(const std::string& id, const std::string& line) const;

private:
    ProcessResult x_tool(const std::vector<std::string>& argv) const;

    std::unique_ptr<Process> server_;
    std::string name_;
};

// Where the tests keep the pictures they take, to be looked at.
std::string artefact_path(const std::string& name);

// Checks that a picture saved as SVG names the diagram: its title with
// `figures`, its axes and its two lines, with their accents.
void expect_named_svg(const std::string& svg, const std::string& figures);
