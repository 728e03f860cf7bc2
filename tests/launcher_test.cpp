// The installed tool and its private wgnuplot launcher: where they are
// installed and how the tool finds the launcher; the terminal the launcher
// chooses, shown by a gnuplot stand-in that records what it was given; and
// the diagram the system's real gnuplot draws through it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/named_case.h"
#include "support/process.h"
#include "support/text.h"

namespace {

const std::string installed = DISOL_TEST_INSTALL;
const std::string installed_tool = installed + "/bin/disol_ideal";
const std::string launcher = installed + "/libexec/disol_ideal/wgnuplot";
const std::string standard_input = "350 380\n3500 4000\n";

// A gnuplot stand-in that records its arguments, one a line, and ends 7.
void write_gnuplot_stand_in(const std::string& folder)
{
    write_file(folder + "/gnuplot",
               "#!/bin/sh\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > gnuplot_args.txt\n"
               "exit 7\n");
    ::chmod((folder + "/gnuplot").c_str(), 0755);
}

ProcessSetup in_folder(const std::string& folder, const std::string& path)
{
    ProcessSetup s;
    s.cwd = folder;
    s.env = neutral_environment();
    s.env["PATH"] = path;
    s.env["LC_ALL"] = "C";
    return s;
}

TEST(Installed, ToolInBinAndItsLauncherInLibexec)
{
    EXPECT_EQ(folder_entries(installed + "/bin"), std::vector<std::string>{"disol_ideal"});
    EXPECT_EQ(folder_entries(installed + "/libexec/disol_ideal"),
              std::vector<std::string>{"wgnuplot"});
    EXPECT_EQ(::access(launcher.c_str(), X_OK), 0);
}

TEST(Installed, ToolFindsItsLauncherWithoutThePath)
{
    ScratchDir run;
    ScratchDir bin;
    write_gnuplot_stand_in(bin.path());
    ProcessSetup s = in_folder(run.path(), bin.path() + ":/usr/bin:/bin");
    s.argv = {installed_tool};
    const ProcessResult r = run_process(s, standard_input);
    EXPECT_EQ(r.status, 7) << r.err;
    EXPECT_TRUE(file_exists(run / "gnuplot_args.txt")) << "the launcher did not run";
}

TEST(Installed, WgnuplotOfTheUsersOwnComesFirst)
{
    ScratchDir run;
    ScratchDir bin;
    write_gnuplot_stand_in(bin.path());
    ASSERT_EQ(::symlink(DISOL_FAKE_PLOTTER, (bin / "wgnuplot").c_str()), 0);
    ProcessSetup s = in_folder(run.path(), bin.path() + ":/usr/bin:/bin");
    s.argv = {installed_tool};
    const ProcessResult r = run_process(s, standard_input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(run / "plotter_args.txt"), "Disol_ideal.gnp\n-\n");
    EXPECT_FALSE(file_exists(run / "gnuplot_args.txt")) << "the tool's launcher ran";
}

struct TerminalCase : named::Case {
    Environment env;
    std::string chosen;     // what the launcher sets up, "" for nothing
    int terminal_rows = 0;  // when set, run in a pseudo-terminal of this size
    int terminal_columns = 0;
};

class LauncherTerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(LauncherTerminal, IsChosenForWhereTheDiagramCanBeDrawn)
{
    const TerminalCase& c = GetParam();
    ScratchDir run;
    ScratchDir bin;
    write_gnuplot_stand_in(bin.path());
    ProcessSetup s = in_folder(run.path(), bin.path() + ":/usr/bin:/bin");
    s.argv = {launcher, "Disol_ideal.gnp", "-"};
    if (c.terminal_rows > 0) {
        s.argv = {"script", "-qec",
                  "stty rows " + std::to_string(c.terminal_rows) + " cols " +
                      std::to_string(c.terminal_columns) + " && exec " + launcher +
                      " Disol_ideal.gnp -",
                  "/dev/null"};
    }
    for (const auto& [name, value] : c.env) {
        s.env[name] = value;
    }
    const ProcessResult r = run_process(s, "");
    EXPECT_EQ(r.status, 7) << "gnuplot's status is the launcher's";
    EXPECT_EQ(r.err, "");
    const std::string args = read_file(run / "gnuplot_args.txt");
    // The script, the diagram, then the commands typed at the prompt.
    EXPECT_NE(args.find("\nDisol_ideal.gnp\n-e\n"), std::string::npos) << args;
    EXPECT_EQ(args.substr(args.size() - 3), "\n-\n") << args;
    if (c.chosen.empty()) {
        EXPECT_EQ(args.find("set terminal dumb size"), std::string::npos) << args;
        EXPECT_EQ(args.find("GPVAL_TERM"), std::string::npos) << args;
    } else {
        EXPECT_NE(args.find(c.chosen), std::string::npos) << args;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, LauncherTerminal,
    testing::Values(
        TerminalCase{{"NoDisplayDrawsText"}, {}, "set terminal dumb size 80,24;"},
        TerminalCase{{"TextFitsTheConsole"},
                     {{"COLUMNS", "132"}, {"LINES", "43"}},
                     "set terminal dumb size 132,42;"},
        TerminalCase{{"TextFitsATerminal"}, {}, "set terminal dumb size 100,39;", 40, 100},
        TerminalCase{{"NonsenseSizeIsIgnored"},
                     {{"COLUMNS", "ancho"}, {"LINES", "3"}},
                     "set terminal dumb size 80,24;"},
        // A window, or text where gnuplot cannot open one.
        TerminalCase{{"X11Display"}, {{"DISPLAY", ":0"}}, "if (GPVAL_TERM eq 'unknown')"},
        TerminalCase{
            {"WaylandDisplay"}, {{"WAYLAND_DISPLAY", "wayland-0"}}, "if (GPVAL_TERM eq 'unknown')"},
        TerminalCase{{"TerminalChosenByTheUser"}, {{"GNUTERM", "png"}}, ""}),
    named::ByName());

TEST(Launcher, MissingGnuplotIsExplained)
{
    ScratchDir run;
    ProcessSetup s = in_folder(run.path(), installed + "/bin");
    s.argv = {launcher, "Disol_ideal.gnp", "-"};
    const ProcessResult r = run_process(s, "");
    EXPECT_EQ(r.status, 127);
    EXPECT_EQ(r.err,
              "wgnuplot: no se encuentra el programa gnuplot. Se instala con: apt-get "
              "install gnuplot\n");
}

std::size_t count(const std::string& text, char c)
{
    return occurrences(text, std::string(1, c));
}

// The installed tool with the system's real gnuplot, no display: the
// diagram drawn in the console as text. gnuplot-nox is the one that draws
// there whatever else is installed.
class RealPlotter : public testing::Test {
protected:
    void SetUp() override
    {
        if (!file_exists("/usr/bin/gnuplot-nox")) {
            if (in_ci()) {
                FAIL() << "gnuplot-nox is not installed";
            }
            GTEST_SKIP() << "gnuplot-nox is not installed";
        }
        ASSERT_EQ(::symlink("/usr/bin/gnuplot-nox", (bin_ / "gnuplot").c_str()), 0);
    }

    ProcessResult draw(const Environment& extra, const std::string& after_numbers = "")
    {
        ProcessSetup s = in_folder(run_.path(), bin_.path() + ":/usr/bin:/bin");
        s.argv = {installed_tool};
        s.env["COLUMNS"] = "80";
        s.env["LINES"] = "30";
        for (const auto& [name, value] : extra) {
            s.env[name] = value;
        }
        // What follows the four numbers is for gnuplot, which reads after the tool.
        return run_process(s, standard_input + after_numbers);
    }

    ScratchDir run_;
    ScratchDir bin_;
};

const std::string how_to_end = "\nPara terminar, escriba quit (o pulse Ctrl-D).\n";

TEST_F(RealPlotter, DrawsTheDiagramOnceWithItsNames)
{
    const ProcessResult r = draw({}, "print \"fin del dibujo\"\n");
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "fin del dibujo\n");
    // In the "C" locale, on a pipe: plain letters.
    const std::string drawing = r.out.substr(r.out.rfind("(K): ") + 5);
    EXPECT_EQ(occurrences(drawing, "Diagrama de ebullicion de una disolucion ideal"), 1u)
        << drawing;
    EXPECT_TRUE(std::regex_search(drawing, std::regex("Liquido \\(puntos de burbuja\\).\\*{3}")))
        << drawing;
    EXPECT_TRUE(std::regex_search(drawing, std::regex("Vapor \\(puntos de rocio\\).#{3}")))
        << drawing;
    EXPECT_GT(count(drawing, '*'), 40u);
    EXPECT_GT(count(drawing, '#'), 40u);
    // Temperature in kelvin from 350 to 380, composition from 0 to 1.
    for (const char* tick : {"\n 350 K +", "\n 380 K +"}) {
        EXPECT_NE(drawing.find(tick), std::string::npos) << tick << " missing in\n" << drawing;
    }
    EXPECT_TRUE(std::regex_search(drawing, std::regex("\n +0 +0.2 +0.4 +0.6 +0.8 +1 *\n")))
        << drawing;
    EXPECT_NE(drawing.find("Fraccion molar del componente 1"), std::string::npos);
    // How to end, once, after the diagram: gnuplot's prompt comes next.
    EXPECT_EQ(occurrences(drawing, how_to_end), 1u);
    EXPECT_TRUE(
        drawing.size() >= how_to_end.size() &&
        drawing.compare(drawing.size() - how_to_end.size(), how_to_end.size(), how_to_end) == 0)
        << drawing;
}

TEST_F(RealPlotter, NamesCarryTheirAccentsWhereTheLocaleIsUtf8)
{
    const ProcessResult r = draw({{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"Diagrama de ebullici\xC3\xB3n de una disoluci\xC3\xB3n ideal",
                             "L\xC3\xADquido (puntos de burbuja)", "Vapor (puntos de roc\xC3\xADo)",
                             "Fracci\xC3\xB3n molar del componente 1"}) {
        EXPECT_NE(r.out.find(name), std::string::npos) << name << " missing in\n" << r.out;
    }
}

TEST_F(RealPlotter, ReplotDrawsTheSameDiagram)
{
    const ProcessResult r = draw({}, "replot\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(occurrences(r.out, "Liquido (puntos de burbuja)"), 2u) << r.out;
    EXPECT_EQ(occurrences(r.out, "Diagrama de ebullicion"), 2u) << r.out;
}

TEST_F(RealPlotter, WithoutAWindowDrawsAsTextAndSaysWhatWouldDrawOne)
{
    // A display, and a gnuplot that cannot open a window on it.
    const ProcessResult r = draw({{"DISPLAY", ":99"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string drawing = r.out.substr(r.out.rfind("(K): ") + 5);
    EXPECT_EQ(drawing.rfind("\nPara dibujarlo en una ventana, instale el paquete gnuplot-qt.\n", 0),
              0u)
        << drawing;
    EXPECT_EQ(occurrences(drawing, "Liquido (puntos de burbuja)"), 1u) << drawing;
    EXPECT_EQ(occurrences(drawing, how_to_end), 1u);
}

}  // namespace
