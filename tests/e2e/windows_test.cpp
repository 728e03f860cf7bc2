// What exists only on Windows: the console window and its code page, the
// system's own words in the user's language, and the Windows program's
// tables against the Linux program's.

#include <cstdio>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "e2e/tool.h"

#ifndef DISOL_WINDOWS_REASON_PROBE
#define DISOL_WINDOWS_REASON_PROBE ""
#endif

namespace {

// What a terminal shows of `output`, without its control sequences.
std::string screen_of(const std::string& output)
{
    return std::regex_replace(output, std::regex("\x1b\\[[?0-9;]*[A-Za-z]|\r"), "");
}

// Runs `command` in Wine's console inside a pseudo-terminal, after `chcp
// 850`: the console window of a Spanish Windows, whose code page reads the
// Windows-1252 bytes as other letters ("l\xDDneas"). The terminal behind it
// shows the window's letters in UTF-8.
ProcessSetup console_window(const ProcessSetup& base, const std::string& command)
{
    ProcessSetup s = base;
    const std::string wine = windows_target().command.front();
    s.argv = {"script", "-qec", wine + " cmd /c 'chcp 850 >nul & " + command + "'", "/dev/null"};
    return s;
}

class WindowsOnly : public Tool {
protected:
    void SetUp() override
    {
        if (!target().windows) {
            GTEST_SKIP() << "for the Windows program";
        }
        Tool::SetUp();
    }
};

TEST_F(WindowsOnly, ConsoleWindowShowsTheLettersWhateverItsCodePage)
{
    std::filesystem::copy_file(target().command.back(), scratch_ / "disol_ideal.exe");
    // Its input from NUL, so that it prints the banner, then the error, and ends.
    const ProcessResult r =
        run(console_window(setup({{"LC_ALL", "C.UTF-8"}}), "disol_ideal.exe <nul"), "");
    ASSERT_TRUE(r.ended);
    const std::string screen = screen_of(r.out);
    for (const char* word : {"l\xC3\xADneas de separacion", "disoluci\xC3\xB3n ideal",
                             "a\xC3\xB1"
                             "adir a la variable",
                             "ebullici\xC3\xB3n T1", "dos n\xC3\xBAmeros"}) {
        EXPECT_NE(screen.find(word), std::string::npos) << word << " is not on\n" << screen;
    }
    EXPECT_EQ(screen.find("\xC3\x9D"), std::string::npos) << "code page 850 shows here:\n"
                                                          << screen;
}

// ERROR_SHARING_VIOLATION, what a table open in a spreadsheet gives; Wine
// words it in Spanish with an accent.
constexpr const char* sharing_violation = "32";

TEST_F(WindowsOnly, SystemReasonComesInTheUsersLanguage)
{
    if (!locale_installed("es_ES.UTF-8")) {
        GTEST_SKIP() << "needs the es_ES.UTF-8 locale";
    }
    ProcessSetup s = setup({{"LC_ALL", "es_ES.UTF-8"}});
    s.argv = {target().command.front(), DISOL_WINDOWS_REASON_PROBE, sharing_violation};
    // Redirected: single Windows-1252 bytes, as all the program's text.
    const ProcessResult piped = run(s, "");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "\r\nViolaci\xF3n de recurso compartido\r\n");

    // In a console window: the letters themselves, whatever its code page.
    std::filesystem::copy_file(DISOL_WINDOWS_REASON_PROBE, scratch_ / "probe.exe");
    const ProcessResult shown =
        run(console_window(s, std::string("probe.exe ") + sharing_violation), "");
    ASSERT_TRUE(shown.ended);
    EXPECT_NE(screen_of(shown.out).find("Violaci\xC3\xB3n de recurso compartido"),
              std::string::npos)
        << screen_of(shown.out);
}

// The Windows program's tables are the Linux program's, line ends apart,
// for inputs whose figures are not rounding noise (see StallingSweep).
TEST(CrossPlatform, WindowsTablesEqualLinuxTables)
{
    std::vector<std::string> inputs = {"350 380 3500 4000",   "300 400 3000 3000",
                                       "350 352 3500 4000",   "380 350 3500 4000",
                                       "350 380 0 0",         "0 100 3500 4000",
                                       "77.36 90.19 672 820", "1e-300 1e300 1e300 -1e300"};
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> temperature(20, 1500);
    std::uniform_real_distribution<double> range(0.5, 400);
    std::uniform_real_distribution<double> heat(50, 50000);
    for (int i = 0; i < 30; ++i) {
        const double t1 = temperature(random);
        char text[200];
        std::snprintf(text, sizeof text, "%.17g %.17g %.17g %.17g", t1, t1 + range(random),
                      heat(random), heat(random));
        inputs.push_back(text);
    }
    for (const std::string& input : inputs) {
        std::string tables[2];
        for (const bool windows : {false, true}) {
            ScratchDir folder;
            ProcessSetup s = (windows ? windows_target() : linux_target()).setup(folder.path());
            s.env["PATH"] = "/usr/bin:/bin";  // no plotter: only the table matters here
            run_process(s, input + "\n");
            tables[windows] = read_file(folder / "Disol_ideal.dat");
        }
        ASSERT_GT(tables[0].size(), 100u) << input;
        EXPECT_EQ(tables[1], with_crlf(tables[0])) << "for input " << input;
    }
}

}  // namespace
