// What the plot stage adds before gnuplot starts: finding where to draw
// (whether a display answers) and writing what names the diagram, from
// the standard table, into a folder of the run's own.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "gnuplot_files.h"
#include "picture.h"
#include "platform.h"

namespace {

// No display; one named that does not answer, as after ssh or sudo.
void WhereToDraw(benchmark::State& state)
{
    const char* displays[] = {nullptr, ":97"};
    const char* display = displays[state.range(0)];
    if (display != nullptr) {
        ::setenv("DISPLAY", display, 1);
    } else {
        ::unsetenv("DISPLAY");
    }
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("GNUTERM");
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawing_place());
    }
    ::unsetenv("DISPLAY");
}
BENCHMARK(WhereToDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::string standard_table()
{
    std::ifstream in(DISOL_STANDARD_TABLE);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PictureOfTheTable(benchmark::State& state)
{
    const std::string table = standard_table();
    for (auto _ : state) {
        benchmark::DoNotOptimize(picture_of_table(table));
    }
}
BENCHMARK(PictureOfTheTable)->Unit(benchmark::kMicrosecond);

// The settings made and written into a new folder, then removed, as a run
// does it.
void SettingsWritten(benchmark::State& state)
{
    const std::string table = standard_table();
    for (auto _ : state) {
        GnuplotRun run;
        if (make_private_folder(run.folder) != 0) {
            state.SkipWithError("no folder");
            break;
        }
        for (const GnuplotFile& file : gnuplot_files(picture_of_table(table), run)) {
            NativeFile out = no_file;
            if (create_new_file((run.folder + "/" + file.name).c_str(), "", out) == 0) {
                write_text(out, file.text);
                close_file(out);
            }
        }
        remove_private_folder(run.folder);
    }
}
BENCHMARK(SettingsWritten)->Unit(benchmark::kMicrosecond);

}  // namespace
