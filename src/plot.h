#pragma once

#include "output_file.h"

constexpr const char* script_file_name = "Disol_ideal.gnp";

// What became of the plot script.
enum class ScriptResult {
    written,   // complete in `archivo2`, still under its temporary name
    in_place,  // the script there already is exactly this one: left as it is
    failed,    // `archivo2.error()` says why
};

// Writes the script "Disol_ideal.gnp" that draws both lines of the table
// into `archivo2` and closes it, for `commit_files`, unless it is already
// in place.
ScriptResult write_plot_script(OutputFile& archivo2);

// Runs "wgnuplot Disol_ideal.gnp -" through the system's command
// interpreter, waits until the user ends the plotter and returns the status
// this process should end with: the plotter's.
int launch_plotter();
