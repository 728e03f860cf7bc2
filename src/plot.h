#pragma once

#include <string>

#include "failure.h"
#include "output_file.h"

constexpr const char* script_file_name = "Disol_ideal.gnp";

// Writes the script "Disol_ideal.gnp" that draws both lines of the table
// into `archivo2` and closes it, for `commit_files`; unless the script in
// place is already exactly this one, which stays: `archivo2` is then left
// unopened.
Failure write_plot_script(OutputFile& archivo2);

// The table the run has written (Disol_ideal.dat), read as text, its line
// breaks '\n'; what can be read of it.
std::string written_table();

// Runs "wgnuplot Disol_ideal.gnp -" through the system's command
// interpreter and waits until the user ends the plotter; `status` is then
// the plotter's, the one this process ends with. gnuplot is handed, beside
// the script, what names the diagram of the table (gnuplot_files.h). Fails
// when the command interpreter cannot be started, or where the plotter is
// found nowhere and the platform has something to say of it.
Failure launch_plotter(int& status);
