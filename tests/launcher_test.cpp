// The installed tool and its private wgnuplot launcher: where they are
// installed and how the tool finds the launcher; what the launcher hands
// gnuplot, shown by a gnuplot stand-in that records it; and the diagram the
// system's real gnuplot draws through it, as text, into files and in a
// window.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/display.h"
#include "support/files.h"
#include "support/named_case.h"
#include "support/process.h"
#include "support/require.h"
#include "support/text.h"

namespace {

const std::string installed = DISOL_TEST_INSTALL;
const std::string installed_tool = installed + "/bin/disol_ideal";
const std::string launcher = installed + "/libexec/disol_ideal/wgnuplot";
const std::string standard_input = "350 380\n3500 4000\n";
const std::string standard_figures = "T1 = 350.00 K, T2 = 380.00 K, L1/R = 3500 K, L2/R = 4000 K";

// A gnuplot stand-in that records its arguments, one a line, and the
// commands it is told to load from a descriptor, then ends 7.
void write_gnuplot_stand_in(const std::string& folder)
{
    write_file(folder + "/gnuplot",
               "#!/bin/sh\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > gnuplot_args.txt\n"
               "settings=$(sed -n \"s|.*load '\\(/dev/fd/[0-9]*\\)'.*|\\1|p\" gnuplot_args.txt)\n"
               "[ -n \"$settings\" ] && cat \"$settings\" > gnuplot_settings.txt\n"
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

// The launcher run as the tool runs it, with the gnuplot stand-in.
struct LaunchCase : named::Case {
    Environment env;
    std::string terminal;   // what it sets up before the settings, "" for nothing
    int terminal_rows = 0;  // when set, run in a pseudo-terminal of this size
    int terminal_columns = 0;
};

class LauncherTerminal : public testing::TestWithParam<LaunchCase> {};

TEST_P(LauncherTerminal, IsChosenForWhereTheDiagramCanBeDrawn)
{
    const LaunchCase& c = GetParam();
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
    // The terminal and the settings; the script, as one picture where it
    // is text; what is said after drawing; then the commands typed.
    const std::regex arguments(
        "-e\n" + c.terminal +
        "(plain_letters = 1; )?after_drawing_later = 1; load '/dev/fd/[0-9]+'; "
        "if \\(GPVAL_TERM eq 'dumb'\\) \\{ set multiplot \\}\n"
        "Disol_ideal.gnp\n"
        "-e\nif \\(GPVAL_TERM eq 'dumb'\\) \\{ unset multiplot \\}; eval after_drawing\n"
        "-\n");
    const std::string args = read_file(run / "gnuplot_args.txt");
    EXPECT_TRUE(std::regex_match(args, arguments)) << args;
}

const std::string text_80_by_24 = "set terminal dumb size 80,24; ";
const std::string window_or_text_80_by_24 =
    "if \\(GPVAL_TERM eq 'unknown'\\) \\{ set terminal dumb size 80,24; set print '-'; "
    "print ''; print 'Para dibujarlo en una ventana, instale el paquete gnuplot-qt.'; "
    "set print \\}; ";

INSTANTIATE_TEST_SUITE_P(
    Launcher, LauncherTerminal,
    testing::Values(
        LaunchCase{{"NoDisplayDrawsText"}, {}, text_80_by_24},
        LaunchCase{{"TextFitsTheConsole"},
                   {{"COLUMNS", "132"}, {"LINES", "43"}},
                   "set terminal dumb size 132,42; "},
        LaunchCase{{"TextFitsATerminal"}, {}, "set terminal dumb size 100,39; ", 40, 100},
        LaunchCase{
            {"NonsenseSizeIsIgnored"}, {{"COLUMNS", "ancho"}, {"LINES", "3"}}, text_80_by_24},
        // A window, or text where gnuplot cannot open one.
        LaunchCase{{"X11Display"}, {{"DISPLAY", ":0"}}, window_or_text_80_by_24},
        LaunchCase{{"WaylandDisplay"}, {{"WAYLAND_DISPLAY", "wayland-0"}}, window_or_text_80_by_24},
        LaunchCase{{"TerminalChosenByTheUser"}, {{"GNUTERM", "png"}}, ""}),
    named::ByName());

// The accented letters of Latin-1 as their plain ones.
std::string without_accents(const std::string& utf8)
{
    const std::pair<const char*, const char*> letters[] = {{"\xC3\xA1", "a"}, {"\xC3\xA9", "e"},
                                                           {"\xC3\xAD", "i"}, {"\xC3\xB3", "o"},
                                                           {"\xC3\xBA", "u"}, {"\xC3\xB1", "n"}};
    std::string text = utf8;
    for (const auto& [accented, plain] : letters) {
        for (std::size_t at = text.find(accented); at != std::string::npos;
             at = text.find(accented, at)) {
            text.replace(at, 2, plain);
        }
    }
    return text;
}

struct SettingsCase : named::Case {
    const char* locale;
    bool accents;
};

class LauncherSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(LauncherSettings, AreTheNamedDiagramWithAccentsWhereTheConsoleReadsUtf8)
{
    ScratchDir run;
    ScratchDir bin;
    write_gnuplot_stand_in(bin.path());
    ProcessSetup s = in_folder(run.path(), bin.path() + ":/usr/bin:/bin");
    s.env["LC_ALL"] = GetParam().locale;
    s.argv = {launcher, "Disol_ideal.gnp", "-"};
    EXPECT_EQ(run_process(s, "").status, 7);
    const std::string source = read_file(DISOL_SOURCE_DIR "/src/named_diagram.gp");
    ASSERT_NE(source.find("Diagrama de ebullici\xC3\xB3n"), std::string::npos);
    EXPECT_EQ(read_file(run / "gnuplot_settings.txt"),
              GetParam().accents ? source : without_accents(source));
    EXPECT_EQ(read_file(run / "gnuplot_args.txt").find("plain_letters") == std::string::npos,
              GetParam().accents);
}

INSTANTIATE_TEST_SUITE_P(Launcher, LauncherSettings,
                         testing::Values(SettingsCase{{"Utf8Console"}, "C.UTF-8", true},
                                         SettingsCase{{"PlainConsole"}, "C", false}),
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

// The installed tool with the system's real gnuplot, in a folder of its
// own, with no display: the diagram drawn in the console as text, 80 by 30.
class RealPlotter : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_AVAILABLE(missing_program("/usr/bin/gnuplot", "apt-get install gnuplot-qt"));
    }

    ProcessResult draw(const std::string& input, const Environment& extra = {},
                       const std::string& gnuplot = "/usr/bin/gnuplot")
    {
        ::symlink(gnuplot.c_str(), (bin_ / "gnuplot").c_str());
        ProcessSetup s = in_folder(run_.path(), bin_.path() + ":/usr/bin:/bin");
        s.argv = {installed_tool};
        s.env["COLUMNS"] = "80";
        s.env["LINES"] = "31";
        for (const auto& [name, value] : extra) {
            s.env[name] = value;
        }
        return run_process(s, input, 60);
    }

    ScratchDir run_;
    ScratchDir bin_;
};

// What gnuplot printed after the last prompt of the dialogue.
std::string drawing_in(const std::string& out)
{
    return out.substr(out.rfind("(K): ") + 5);
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

const std::string how_to_end = "Para terminar, escriba quit.\n";
const std::string how_to_save =
    "Para guardar el dibujo en esta carpeta, escriba @png o @svg (o @pdf).\n";

TEST_F(RealPlotter, DrawsTheNamedDiagramOnce)
{
    const ProcessResult r = draw(standard_input + "print \"fin del dibujo\"\n");
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "fin del dibujo\n");
    // In the "C" locale, on a pipe: plain letters.
    const std::string drawing = drawing_in(r.out);
    EXPECT_EQ(occurrences(drawing, "Diagrama de ebullicion de una disolucion ideal"), 1u)
        << drawing;
    EXPECT_EQ(occurrences(drawing, standard_figures), 1u) << drawing;
    EXPECT_GT(occurrences(drawing, "*"), 40u);
    EXPECT_GT(occurrences(drawing, "#"), 40u);
    // Temperature in kelvin from 350 to 380, composition from 0 to 1.
    for (const char* tick : {"\n 350 K +", "\n 380 K +"}) {
        EXPECT_NE(drawing.find(tick), std::string::npos) << tick << " missing in\n" << drawing;
    }
    EXPECT_TRUE(std::regex_search(drawing, std::regex("\n +0 +0.2 +0.4 +0.6 +0.8 +1 *\n")))
        << drawing;
    EXPECT_NE(drawing.find("Fraccion molar del componente 1"), std::string::npos);
    // How to save and how to end, once, after the diagram: gnuplot's prompt
    // comes next.
    EXPECT_EQ(occurrences(drawing, how_to_save + how_to_end), 1u) << drawing;
    EXPECT_TRUE(ends_with(drawing, how_to_end)) << drawing;
}

struct KeyCase : named::Case {
    std::string input;
};

class RealPlotterKey : public RealPlotter, public testing::WithParamInterface<KeyCase> {};

// The key lies below the frame, where no line is drawn, whatever the lines do.
TEST_P(RealPlotterKey, StaysBelowTheFrame)
{
    const ProcessResult r = draw(GetParam().input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = lines_of(drawing_in(r.out));
    const std::regex frame_border(" *(-?[0-9.e+]+ K )?\\+-{20,}\\+ *");
    const std::regex liquid(" +\\*{6} Liquido \\(puntos de burbuja\\) *");
    const std::regex vapour(" +#{6} Vapor \\(puntos de rocio\\) *");
    std::size_t bottom = 0;
    std::size_t liquid_key = 0;
    std::size_t vapour_key = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bottom = std::regex_match(lines[i], frame_border) ? i : bottom;
        liquid_key = std::regex_match(lines[i], liquid) ? i : liquid_key;
        vapour_key = std::regex_match(lines[i], vapour) ? i : vapour_key;
    }
    ASSERT_GT(bottom, 0u) << drawing_in(r.out);
    // Below the frame, its numbers and its name, one line under the other.
    EXPECT_GT(liquid_key, bottom + 2) << drawing_in(r.out);
    EXPECT_EQ(vapour_key, liquid_key + 1) << drawing_in(r.out);
}

INSTANTIATE_TEST_SUITE_P(Drawing, RealPlotterKey,
                         testing::Values(KeyCase{{"Narrow"}, "350 352\n3500 4000\n"},
                                         KeyCase{{"Standard"}, standard_input},
                                         KeyCase{{"Wide"}, "200 600\n2000 9000\n"},
                                         KeyCase{{"Reversed"}, "383.8 353.2\n4040 3695\n"}),
                         named::ByName());

struct UndrawableCase : named::Case {
    std::string input;
    std::string message;
};

class RealPlotterUndrawable : public RealPlotter,
                              public testing::WithParamInterface<UndrawableCase> {};

// Said in the picture, in Spanish; gnuplot stays, reads what was typed
// ahead, and ends 0 at quit.
TEST_P(RealPlotterUndrawable, IsExplainedAndGnuplotStays)
{
    const UndrawableCase& c = GetParam();
    const ProcessResult r = draw(c.input + "print \"sigue\"\nquit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "sigue\n") << "gnuplot said something of its own";
    const std::string drawing = drawing_in(r.out);
    EXPECT_EQ(occurrences(drawing, c.message), 1u) << drawing;
    EXPECT_NE(drawing.find("+-----------------"), std::string::npos) << "no frame:\n" << drawing;
    EXPECT_NE(drawing.find("Diagrama de ebullicion de una disolucion ideal"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Drawing, RealPlotterUndrawable,
    testing::Values(
        UndrawableCase{{"NoRows"},
                       "383.8 353.2\n4040 3695\n",
                       "La tabla no tiene filas: T1 tiene que ser menor que T2."},
        UndrawableCase{{"EqualTemperatures"},
                       "350 350\n3500 4000\n",
                       "La tabla no tiene filas: T1 tiene que ser menor que T2."},
        // With no latent heat both vapour pressures are 1: xl = 0/0 everywhere.
        UndrawableCase{
            {"NoLatentHeat"},
            "350 380\n0 0\n",
            "Filas sin dibujar: 1002 (de 350.00 K a 380.03 K); sus xl y xg no son finitos."},
        // All rows up to T2 but the first (1, 1) and the one at T2 (0, 0).
        UndrawableCase{{"NegativeLatentHeat"},
                       "350 380\n-3500 4000\n",
                       "Filas fuera de 0 a 1 (xl o xg): 999; L1/R y L2/R deben ser positivos."}),
    named::ByName());

TEST_F(RealPlotter, NamesCarryTheirAccentsWhereTheLocaleIsUtf8)
{
    const ProcessResult r = draw(standard_input, {{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* name : {"Diagrama de ebullici\xC3\xB3n de una disoluci\xC3\xB3n ideal",
                             "L\xC3\xADquido (puntos de burbuja)", "Vapor (puntos de roc\xC3\xADo)",
                             "Fracci\xC3\xB3n molar del componente 1"}) {
        EXPECT_NE(r.out.find(name), std::string::npos) << name << " missing in\n" << r.out;
    }
}

TEST_F(RealPlotter, ReplotDrawsTheSameDiagram)
{
    const ProcessResult r = draw(standard_input + "replot\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(occurrences(r.out, "Liquido (puntos de burbuja)"), 2u) << r.out;
    EXPECT_EQ(occurrences(r.out, standard_figures), 2u) << r.out;
}

// The width and height of a PNG image, from its header.
std::pair<unsigned, unsigned> png_size(const std::string& png)
{
    const auto number = [&png](std::size_t at) {
        unsigned n = 0;
        for (std::size_t i = at; i < at + 4 && i < png.size(); ++i) {
            n = n << 8 | static_cast<unsigned char>(png[i]);
        }
        return n;
    };
    return {number(16), number(20)};
}

TEST_F(RealPlotter, SavedPicturesCarryTheFigures)
{
    const ProcessResult r = draw(standard_input + "@png\n@svg\n", {{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(ends_with(r.out, "\nGuardado en Disol_ideal.png.\nGuardado en Disol_ideal.svg.\n"))
        << r.out;
    const std::string png = read_file(run_ / "Disol_ideal.png");
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(png_size(png), (std::pair<unsigned, unsigned>{1024, 768}));
    expect_named_svg(read_file(run_ / "Disol_ideal.svg"), standard_figures);
    // The text drawing in the console is unchanged by saving.
    EXPECT_EQ(occurrences(r.out, standard_figures), 1u);
}

TEST_F(RealPlotter, WithoutAWindowDrawsAsTextAndSaysWhatWouldDrawOne)
{
    // A display, and a gnuplot that cannot open a window on it.
    REQUIRE_AVAILABLE(missing_program(DISOL_TEST_AIDS "/gnuplot-nox/usr/bin/gnuplot-nox",
                                      "scripts/test unpacks it"));
    const ProcessResult r = draw(standard_input, {{"DISPLAY", ":99"}},
                                 DISOL_TEST_AIDS "/gnuplot-nox/usr/bin/gnuplot-nox");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string drawing = drawing_in(r.out);
    EXPECT_EQ(drawing.rfind("\nPara dibujarlo en una ventana, instale el paquete gnuplot-qt.\n", 0),
              0u)
        << drawing;
    EXPECT_EQ(occurrences(drawing, "Liquido (puntos de burbuja)"), 1u) << drawing;
    EXPECT_EQ(occurrences(drawing, how_to_end), 1u);
}

// The tool with gnuplot-qt on a display of its own: the diagram in a real
// window, whose picture is kept among the test artefacts to be looked at.
TEST(RealWindow, ShowsTheNamedDiagramTitledWithItsFigures)
{
    REQUIRE_AVAILABLE(missing_program("/usr/bin/gnuplot-qt", "apt-get install gnuplot-qt"));
    REQUIRE_AVAILABLE(VirtualDisplay::why_not());
    VirtualDisplay display;
    ASSERT_NE(display.name(), "");
    ScratchDir run;
    ScratchDir bin;
    ASSERT_EQ(::symlink("/usr/bin/gnuplot-qt", (bin / "gnuplot").c_str()), 0);
    ProcessSetup s = in_folder(run.path(), bin.path() + ":/usr/bin:/bin");
    s.argv = {installed_tool};
    s.env["LC_ALL"] = "C.UTF-8";
    s.env["DISPLAY"] = display.name();
    s.env["XDG_RUNTIME_DIR"] = run.path();
    Process tool(s);
    tool.write(standard_input);
    const std::string window = display.wait_for_window(standard_figures, 60);
    ASSERT_NE(window, "") << display.window_list();
    EXPECT_NE(display.window_list().find("Diagrama de ebullici\xC3\xB3n de una disoluci\xC3\xB3n "
                                         "ideal: " +
                                         standard_figures),
              std::string::npos)
        << display.window_list();
    EXPECT_TRUE(display.screenshot(window, artefact_path("linux-gnuplot-qt-window.png")));
    tool.write("@svg\nquit\n");
    const ProcessResult r = tool.wait(60);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(ends_with(r.out, "Guardado en Disol_ideal.svg.\n")) << r.out;
    expect_named_svg(read_file(run / "Disol_ideal.svg"), standard_figures);
}

}  // namespace
