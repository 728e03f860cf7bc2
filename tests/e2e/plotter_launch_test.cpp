// The plotter's launch: what it is handed, where it is looked for, and how
// its end becomes the tool's exit status.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tool.h"
#include "support/named_case.h"

namespace {

TEST_F(Tool, PlotterIsHandedCompleteFiles)
{
    // Longer earlier files show that both are replaced, not overwritten in place.
    write_file(scratch_ / "Disol_ideal.dat", expected_table({300, 400, 3000, 3000}) + "\n");
    write_file(scratch_ / "Disol_ideal.gnp", script + script + "\n");
    const ProcessResult r = run(standard_input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, target().native(dialogue) + plotter_mark)
        << "the tool printed after the second prompt";
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(scratch_ / "plotter_args.txt"), "Disol_ideal.gnp\n-\n");
    std::string folder = std::filesystem::canonical(scratch_.path()).string();
    if (target().windows) {
        std::replace(folder.begin(), folder.end(), '/', '\\');
        folder = "Z:" + folder;  // where Wine shows the Unix root
    }
    EXPECT_EQ(read_file(scratch_ / "plotter_cwd.txt"), folder);
    // Windows' gnuplot reads the settings beside the program (see
    // WindowsSettings); Linux's is handed them by the tool's own wgnuplot.
    EXPECT_EQ(read_file(scratch_ / "plotter_gnuplot_env.txt") != "", target().windows);
    EXPECT_EQ(read_file(scratch_ / "plotter_saw.dat"), standard_table());
    EXPECT_EQ(read_file(scratch_ / "plotter_saw.gnp"), target().native(script));
    EXPECT_EQ(script_file(), target().native(script));
    EXPECT_EQ(table(), standard_table());
}

TEST_F(Tool, EmptyTableIsStillPlotted)
{
    const ProcessResult r = run("380 350\n3500 4000\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(scratch_ / "plotter_saw.dat"), expected_table({380, 350, 3500, 4000}));
    EXPECT_EQ(read_file(scratch_ / "plotter_saw.gnp"), target().native(script));
}

TEST_F(Tool, InputAfterTheLastNumberAndItsLineBreakGoesToThePlotter)
{
    const ProcessResult r = run("350 380\n3500 4000\nquit\n", {{"FAKE_PLOTTER_INPUT", "1"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(scratch_ / "plotter_input.txt"), "quit\n");
}

struct PlotterEndCase : named::Case {
    Environment env;
    int status;
};

class PlotterEnd : public Tool, public testing::WithParamInterface<PlotterEndCase> {};

TEST_P(PlotterEnd, GivesTheExitStatus)
{
    if (!target().signals && GetParam().env.count("FAKE_PLOTTER_SIGNAL") != 0) {
        GTEST_SKIP() << "Windows programs do not end by signals";
    }
    const ProcessResult r = run(standard_input, GetParam().env);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.status, GetParam().status);
    // The shell may add its own word for a killed plotter; the tool adds none.
    EXPECT_EQ(r.out, target().native(dialogue) + plotter_mark);
}

INSTANTIATE_TEST_SUITE_P(
    Tool, PlotterEnd,
    testing::Values(PlotterEndCase{{"Success"}, {{"FAKE_PLOTTER_EXIT", "0"}}, 0},
                    PlotterEndCase{{"Failure"}, {{"FAKE_PLOTTER_EXIT", "3"}}, 3},
                    PlotterEndCase{{"HighestStatus"}, {{"FAKE_PLOTTER_EXIT", "255"}}, 255},
                    PlotterEndCase{{"KilledBySigterm"}, {{"FAKE_PLOTTER_SIGNAL", "15"}}, 128 + 15}),
    named::ByName());

TEST_F(Tool, MissingPlotterLeavesTheInterpreterToSaySo)
{
    remove_plotter();
    const ProcessResult r = run(standard_input);
    EXPECT_EQ(r.out, target().native(dialogue));
    EXPECT_NE(r.err.find("wgnuplot"), std::string::npos) << r.err;
    if (target().windows) {
        // Found nowhere Windows records gnuplot either (see
        // WindowsPlotterSearch): cmd's words, then what to do.
        EXPECT_NE(r.status, 0);  // cmd's own failure status
        EXPECT_TRUE(ends_with(
            r.err, target().native("\nPara dibujar hace falta gnuplot: inst\xE1lelo desde su "
                                   "distribuci\xF3n para Windows (http://www.gnuplot.info); "
                                   "las opciones de su instalador sirven.\n")))
            << r.err;
    } else {
        EXPECT_EQ(r.status, 127);
    }
    EXPECT_FALSE(plotter_ran());
    EXPECT_EQ(table(), standard_table());
    EXPECT_EQ(script_file(), target().native(script));
}

TEST_F(Tool, RunFolderIsNotSearchedForThePlotter)
{
    if (target().plotter_in_folder) {
        GTEST_SKIP() << "cmd does look in the current folder first";
    }
    remove_plotter();
    ASSERT_EQ(::symlink(target().plotter.c_str(), (scratch_ / "wgnuplot").c_str()), 0);
    const ProcessResult r = run(standard_input);
    EXPECT_EQ(r.status, 127);
    EXPECT_FALSE(plotter_ran());
}

TEST_F(Tool, InterpreterThatCannotStartIsReported)
{
    if (!target().rlimits || !target().users) {
        GTEST_SKIP() << "the process limit is a POSIX one";
    }
    // Run as nobody (see ProcessSetup), who may not reach the build tree.
    ASSERT_EQ(::chmod(scratch_.path().c_str(), 0777), 0);
    std::filesystem::copy_file(target().command.back(), scratch_ / "disol_ideal");
    ProcessSetup s = setup({{"ASAN_OPTIONS", "detect_leaks=0"}});  // the leak check forks
    s.argv = {scratch_ / "disol_ideal"};
    s.max_processes = 1;  // itself: the interpreter cannot be started
    const ProcessResult r = run(s, standard_input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dialogue);
    EXPECT_EQ(r.err, "\nNo se pudo ejecutar el int\xE9rprete de \xF3rdenes para abrir wgnuplot.\n");
    EXPECT_FALSE(plotter_ran());
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Disol_ideal.dat", "Disol_ideal.gnp", "disol_ideal"}));
    EXPECT_EQ(table(), standard_table());
    EXPECT_EQ(script_file(), script);
}

}  // namespace
