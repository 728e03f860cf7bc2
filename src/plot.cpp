#include "plot.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform.h"

namespace {

// The liquid line (column 2) and the vapour line (column 3) against the
// temperature (column 1) of the table.
constexpr std::string_view script =
    "plot 'Disol_ideal.dat' using 2:1 with lines"
    "\nreplot 'Disol_ideal.dat' using 3:1 with lines";

// The trailing "-" keeps gnuplot reading commands after the script, so the
// drawing stays until the user ends it.
constexpr const char* command = "wgnuplot Disol_ideal.gnp -";

// 126, as shells say of a command found but not run: the files were
// written, but nothing could draw them.
constexpr int not_started = 126;

// After cmd's own words, where gnuplot is found nowhere.
constexpr std::string_view install_gnuplot =
    "Para dibujar hace falta gnuplot: instálelo desde su distribución para Windows "
    "(http://www.gnuplot.info); las opciones de su instalador sirven.";

}  // namespace

Failure write_plot_script(OutputFile& archivo2)
{
    // Every run writes the same script, and replacing a file costs the file
    // system more than all the rest of this stage: one in place stays.
    if (text_file_holds(script_file_name, script)) {
        return {};
    }
    if (Failure failure = archivo2.open(script_file_name)) {
        return failure;
    }
    archivo2.write(script);
    return archivo2.close();
}

Failure launch_plotter(int& status)
{
    // What we printed must be on screen before the plotter prints anything.
    std::fflush(stdout);
    const bool found = prepare_plotter_environment("wgnuplot");
    int wait_status = 0;
    if (const int error = run_command(command, wait_status)) {
        return {"No se pudo ejecutar el intérprete de órdenes para abrir wgnuplot: " +
                    system_reason(error),
                not_started};
    }
    status = exit_status_of_command(wait_status);
    if (!found) {
        return {std::string(install_gnuplot), status};
    }
    return {};
}
