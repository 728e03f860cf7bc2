// The entry point and the console dialogue: the banner, the two prompts and
// the fixed order of the stages of one run.

#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "data_file.h"
#include "diagram.h"
#include "output_file.h"
#include "platform.h"
#include "plot.h"
#include "sweep.h"

namespace {

// Printed in this order, then two empty lines and the first prompt.
constexpr std::string_view banner[] = {
    "\n Este programa calcula y dibuja las líneas de separacion",
    "\n  de fases para una disolución ideal",
    "\n dando ls temperaturas de ebullicion y calores latentes de los",
    "\n dos componentes puros",
    "\nGuarda los resultados en el archivo de texto Disol_ideal.dat",
    "\n Para que dibuje es necesario tener el programa libre wgnuplot.exe",
    "\n en la misma carpeta que este ejecutable",
    "\n o bien añadir a la variable de entorno PATH",
    "\nla carpeta donde se encuentre wgnuplot.exe",
    "\n el archivo Disol_ideal.gnp es para uso del programa wgnuplot.exe",
    "\n\n",
};
constexpr std::string_view first_prompt = "\nTemperaturas de ebullición T1, T2 (dar T1<T2 en K): ";
constexpr std::string_view second_prompt = "\nCalores latentes L1/R, L2/R (K): ";

constexpr std::string_view not_two_numbers =
    "Se esperaban dos números, escritos con punto decimal (por ejemplo 350.5).";
// At a terminal, before the same prompt again.
constexpr std::string_view try_again =
    "\nSe esperaban dos números, escritos con punto decimal: 353.2, no 353,2.";

// Reads the answer to one prompt. Nothing but white space may follow the
// second number when `must_end`: "4000,5" or "0x1F" would otherwise pass.
bool read_answer(double& first, double& second, bool must_end)
{
    return console_read_number(first) && console_read_number(second) &&
           (!must_end || console_number_ended());
}

// Asks `prompt` for two numbers. A person at a terminal who answers
// otherwise is told so and asked again; any other input, or its end, ends
// the run there: scripts rely on that.
bool ask(std::string_view prompt, double& first, double& second, bool last)
{
    console_print(prompt);
    const bool interactive = console_is_interactive();
    while (!read_answer(first, second, last || interactive)) {
        if (!interactive || console_input_ended()) {
            return false;
        }
        console_skip_line();
        console_error(try_again);
        console_print(prompt);
    }
    return true;
}

// Started by a double-click, the console window closes when the program
// ends: a failure must stay on screen until it is read.
constexpr std::string_view press_enter = "\nPulse Intro para cerrar esta ventana.";

// Reports on a line of its own, after the prompt the user was answering.
// Nothing typed ahead reaches the shell, which reads the terminal next.
int fail(std::string_view message)
{
    console_error("\n" + std::string(message) + "\n");
    console_discard_typed();
    return 1;
}

}  // namespace

int run_tool()
{
    for (const std::string_view text : banner) {
        console_print(text);
    }
    DiagramInput input{};
    if (!ask(first_prompt, input.T1, input.T2, false) ||
        !ask(second_prompt, input.L1, input.L2, true)) {
        return fail(not_two_numbers);
    }

    remove_abandoned_files({data_file_name, script_file_name});

    DataFileWriter writer;
    if (!writer.open(input)) {
        return fail(writer.error());
    }
    sweep_diagram(input, [&writer](const DiagramRow& row) { writer.write_row(row); });
    if (!writer.close()) {
        return fail(writer.error());
    }

    OutputFile script;
    std::vector<OutputFile*> files;
    switch (write_plot_script(script)) {
    case ScriptResult::failed: return fail(script.error());
    case ScriptResult::written: files.push_back(&script); break;
    case ScriptResult::in_place: break;
    }
    // Only now, both complete, do they replace the earlier ones. The table
    // goes last: if it cannot, the earlier table stays, beside at most the
    // script, which is the same in every run.
    files.push_back(&writer.file());
    std::string error;
    if (!commit_files(files, error)) {
        return fail(error);
    }
    return launch_plotter();
}

int main()
{
    console_begin();
    report_file_size_limit_as_error();
    const int status = run_tool();
    if (console_should_wait(status, processes_in_console(), console_is_interactive())) {
        console_print(press_enter);
        console_skip_line();
    }
    return status;
}
