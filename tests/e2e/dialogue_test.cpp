// The dialogue: the banner and the prompts, the forms in which the four
// numbers are read, the answers that are refused, and the console's encoding.

#include <cmath>
#include <string>
#include <vector>

#include "e2e/tool.h"
#include "support/named_case.h"
#include "support/require.h"

namespace {

std::size_t count_lines(const std::string& text)
{
    std::size_t lines = 1;
    for (const char c : text) {
        lines += c == '\n';
    }
    return lines;
}

TEST_F(Tool, StandardRunWritesTheDialogueAndTheTable)
{
    const ProcessResult r = run(standard_input);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, target().console(dialogue) + plotter_mark);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(table(), standard_table());
    EXPECT_EQ(count_lines(table()), 5u + 1002u);
}

struct EncodingCase : named::Case {
    Environment env;
    bool utf8;
};

class Encoding : public Tool, public testing::WithParamInterface<EncodingCase> {};

TEST_P(Encoding, FollowsTheCharacterSetButNeverTheNumberFormat)
{
    const EncodingCase& c = GetParam();
    const auto found = c.env.find("LC_ALL");
    if (found != c.env.end() && !locale_installed(found->second.c_str())) {
        GTEST_SKIP() << "locale " << found->second << " is not installed";
    }
    Environment env = c.env;
    if (found == c.env.end()) {
        env["LC_ALL"] = "";  // an empty LC_ALL lets LANG decide
    }
    const ProcessResult r = run(standard_input, env);
    EXPECT_EQ(r.status, 0);
    // The Windows program always writes the single bytes, the page's UTF-8.
    const bool utf8 = target().utf8_console || (c.utf8 && !target().windows);
    EXPECT_EQ(r.out, target().native(utf8 ? as_utf8(dialogue) : dialogue) + plotter_mark);
    EXPECT_EQ(table(), standard_table());
}

INSTANTIATE_TEST_SUITE_P(
    Tool, Encoding,
    testing::Values(EncodingCase{{"PlainC"}, {{"LC_ALL", "C"}}, false},
                    EncodingCase{{"CUtf8"}, {{"LC_ALL", "C.UTF-8"}}, true},
                    EncodingCase{{"LangUtf8"}, {{"LANG", "C.UTF-8"}}, true},
                    EncodingCase{{"NoLocaleAtAll"}, {}, false},
                    EncodingCase{{"SpanishUtf8"}, {{"LC_ALL", "es_ES.UTF-8"}}, true},
                    EncodingCase{{"SpanishNumbersOnly"},
                                 {{"LANG", "C.UTF-8"}, {"LC_NUMERIC", "es_ES.UTF-8"}},
                                 true}),
    named::ByName());

TEST_F(Tool, BannerAndFirstPromptArriveBeforeAnyInput)
{
    // A prompt left in a buffer never arrives, so the deadline only has to
    // outlast a slow machine.
    constexpr int seconds = 60;
    Process p(setup());
    ASSERT_TRUE(p.read_until(target().console(banner), seconds)) << "got only: " << p.out_so_far();
    EXPECT_FALSE(file_exists(scratch_ / "Disol_ideal.dat"));
    p.write("350 380\n");
    ASSERT_TRUE(p.read_until(target().console(dialogue), seconds))
        << "got only: " << p.out_so_far();
    p.write("3500 4000\n");
    p.close_input();
    const ProcessResult r = p.wait(seconds);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, target().console(dialogue) + plotter_mark);
}

TEST_F(Tool, FourNumbersOnOneLineAnswerBothPrompts)
{
    // Input stays open: the second read must not wait for more.
    Process p(setup());
    p.write("350 380 3500 4000\n");
    const ProcessResult r = p.wait(60);
    ASSERT_TRUE(r.ended) << "the program waited for more input";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, target().console(dialogue) + plotter_mark);
    EXPECT_EQ(table(), standard_table());
}

struct InputCase : named::Case {
    std::string input;
    DiagramInput read;
};

class InputForms : public Tool, public testing::WithParamInterface<InputCase> {};

TEST_P(InputForms, AreReadAsNumbers)
{
    const ProcessResult r = run(GetParam().input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, target().console(dialogue) + plotter_mark);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(table(), expected_table(GetParam().read));
}

INSTANTIATE_TEST_SUITE_P(
    Tool, InputForms,
    testing::Values(
        InputCase{
            {"SeparateLines"}, "\n\n  350\n\n\t380\n\n\n3500\n   4000", {350, 380, 3500, 4000}},
        InputCase{
            {"TabsAndCarriageReturns"}, "\t350\t380\r\n3500\t\t4000\r\n", {350, 380, 3500, 4000}},
        InputCase{{"Exponents"}, "3.5e2 3.8E+2\n3.5e3 4e3\n", {350, 380, 3500, 4000}},
        InputCase{{"SignsAndPoints"}, "+350. 380.5\n.35e4 -4000\n", {350, 380.5, 3500, -4000}},
        InputCase{
            {"NoSpaceNeededAfterAPoint"}, "350.5-380\n3500 4000\n", {350.5, -380, 3500, 4000}},
        // No rows: the table is its header alone.
        InputCase{{"FirstAboveSecond"}, "380 350\n3500 4000\n", {380, 350, 3500, 4000}},
        InputCase{{"Equal"}, "350 350\n3500 4000\n", {350, 350, 3500, 4000}},
        InputCase{{"BeyondDouble"}, "1e999 -1e999\n1e-999 4000\n", {HUGE_VAL, -HUGE_VAL, 0, 4000}},
        // Out of range by their digits, not by an exponent.
        InputCase{{"DigitsBeyondDouble"},
                  "350 380\n1" + std::string(400, '0') + " 0." + std::string(400, '0') + "1\n",
                  {350, 380, HUGE_VAL, 0}},
        InputCase{{"LastEndsAtBlank"}, "350 380\n3500 4000 ", {350, 380, 3500, 4000}},
        InputCase{{"LastEndsAtTab"}, "350 380\n3500 4000\t", {350, 380, 3500, 4000}},
        InputCase{{"LastEndsAtLineBreak"}, "350 380\n3500 4000\n", {350, 380, 3500, 4000}},
        InputCase{{"LastEndsAtEndOfInput"}, "350 380\n3500 4000", {350, 380, 3500, 4000}}),
    named::ByName());

// The first field of each row.
std::vector<std::string> temperatures(const std::string& table)
{
    std::vector<std::string> column;
    std::size_t line = table.find("\n#=======================");
    while ((line = table.find('\n', line + 1)) != std::string::npos) {
        column.push_back(table.substr(line + 1, table.find(' ', line) - line - 1));
    }
    return column;
}

class StallingSweep : public Tool, public testing::WithParamInterface<InputCase> {};

TEST_P(StallingSweep, Ends)
{
    // A sweep that runs away fills the disk: stop it at a few megabytes.
    ProcessSetup s = setup();
    if (target().rlimits) {
        s.max_file_size = 4 << 20;
    }
    const ProcessResult r = run(s, GetParam().input, 60);
    ASSERT_TRUE(r.ended) << "the sweep does not end";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(temperatures(table()), temperatures(expected_table(GetParam().read)));
    // Over so narrow a range the compositions are differences of nearly
    // equal numbers: rounding noise, which follows the last bit of the C
    // runtime's exp. Only the native build shares it with this test.
    if (!target().windows) {
        EXPECT_EQ(table(), expected_table(GetParam().read));
    }
}

// Steps below the spacing of doubles: the sweep stalls at once, or part
// way on reaching 512, where the spacing doubles.
INSTANTIATE_TEST_SUITE_P(Tool, StallingSweep,
                         testing::Values(InputCase{{"AtOnce"},
                                                   "350 350.00000000001\n3500 4000\n",
                                                   {350, 350.00000000001, 3500, 4000}},
                                         InputCase{{"PartWay"},
                                                   "511.99999999998 512.00000000002\n3500 4000\n",
                                                   {511.99999999998, 512.00000000002, 3500, 4000}}),
                         named::ByName());

struct BadInputCase : named::Case {
    std::string input;
    bool reached_second_prompt;
    std::string message;
};

class BadInput : public Tool, public testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, IsNamedAndTouchesNoFile)
{
    const BadInputCase& c = GetParam();
    write_file(scratch_ / "Disol_ideal.dat", "earlier table");
    write_file(scratch_ / "Disol_ideal.gnp", "earlier script");
    const ProcessResult r = run(c.input);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, target().console(c.reached_second_prompt ? dialogue : banner));
    EXPECT_EQ(r.err, target().console("\n" + c.message + "\n"));
    EXPECT_EQ(table(), "earlier table");
    EXPECT_EQ(script_file(), "earlier script");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Disol_ideal.dat", "Disol_ideal.gnp"}));
}

INSTANTIATE_TEST_SUITE_P(
    Tool, BadInput,
    testing::Values(
        BadInputCase{{"NoInput"}, "", false, nothing_calculated},
        BadInputCase{{"OnlyBlanks"}, "  \n\n\t ", false, nothing_calculated},
        BadInputCase{{"EndAtSecondPrompt"}, "350 380\n", true, nothing_calculated},
        BadInputCase{{"Words"}, "trescientos cincuenta\n", false, not_numbers},
        BadInputCase{{"DecimalComma"}, "350,5 380\n3500 4000\n", false, decimal_comma},
        BadInputCase{{"DecimalCommaWithoutDecimals"}, "350,380\n3500 4000\n", false, decimal_comma},
        BadInputCase{{"CommaBetween"}, "353.2, 383.8\n3695 3991\n", false, comma_between},
        BadInputCase{{"CommaBetweenUnspaced"}, "353.2,383.8\n3695 3991\n", false, comma_between},
        BadInputCase{{"CommaBeforeSecond"}, "353.2 ,383.8\n3695 3991\n", false, comma_between},
        BadInputCase{{"UnitAfterANumber"}, "353.2 K 383.8 K\n3695 3991\n", false, word_after},
        BadInputCase{{"OneNumberThenEnd"}, "350", false, one_number},
        BadInputCase{{"OneNumberAtSecondPrompt"}, "350 380\n3500\n", true, one_number},
        BadInputCase{{"ExponentWithoutDigits"}, "350e 380\n3500 4000\n", false, not_numbers},
        BadInputCase{{"SignAlone"}, "- 380\n3500 4000\n", false, not_numbers},
        BadInputCase{{"Infinity"}, "inf 380\n3500 4000\n", false, not_numbers},
        // Refused rather than buffered without bound.
        BadInputCase{{"EndlessNumber"}, std::string(100000, '7'), false, not_numbers},
        BadInputCase{{"WordAtSecondPrompt"}, "350 380\ntres mil\n", true, not_numbers},
        BadInputCase{{"CommaAtSecondPrompt"}, "350 380\n3500,0 4000\n", true, decimal_comma},
        // Nothing is read after the last number: it must end there.
        BadInputCase{{"LastWithDecimalComma"}, "350 380\n3500 4000,5\n", true, decimal_comma},
        BadInputCase{{"LastWithLetter"}, "350 380\n3500 4000x\n", true, word_after},
        BadInputCase{{"LastInHex"}, "350 380\n3500 0x1F\n", true, word_after},
        BadInputCase{{"LastRunIntoACommand"}, "350 380\n3500 4000quit\n", true, word_after},
        BadInputCase{{"LastWithOtherSign"}, "350 380\n3500 4000#\n", true, not_numbers}),
    named::ByName());

// A read of the answers that fails, made to fail by strace at the given
// character of them, is no answer: the run ends, nothing is written.
struct ReadErrorCase : named::Case {
    int character;  // strace's count of the reads of the answers
    bool reached_second_prompt;
};

class ReadError : public Tool, public testing::WithParamInterface<ReadErrorCase> {};

TEST_P(ReadError, EndsTheRunAndTouchesNoFile)
{
    if (!target().fault_injection) {
        GTEST_SKIP() << "strace reaches only the native program";
    }
    REQUIRE_AVAILABLE(missing_program("/usr/bin/strace", "apt-get install strace"));
    write_file(scratch_ / "Disol_ideal.dat", "earlier table");
    write_file(scratch_ / "answers.txt", standard_input);
    // The answers are read a character at a time, and only those reads
    // are traced (-P): the count is the character's.
    ProcessSetup s = setup({{"ASAN_OPTIONS", "detect_leaks=0"}});  // the leak check needs ptrace
    const std::string answers = scratch_ / "answers.txt";
    s.argv = {
        "sh", "-c",
        "exec strace -qq -o /dev/null -P \"$0\" -e trace=read -e inject=read:error=EIO:when=" +
            std::to_string(GetParam().character) + " \"$1\" < \"$0\"",
        answers, target().command.back()};
    const ProcessResult r = run(s, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, GetParam().reached_second_prompt ? dialogue : banner);
    EXPECT_EQ(r.err, "\nNo se pudo leer la respuesta: Input/output error\n");
    EXPECT_EQ(table(), "earlier table");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Disol_ideal.dat", "answers.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Tool, ReadError,
                         testing::Values(ReadErrorCase{{"AtTheFirstCharacter"}, 1, false},
                                         ReadErrorCase{{"InTheFirstAnswer"}, 5, false},
                                         ReadErrorCase{{"AtTheSecondAnswer"}, 9, true},
                                         ReadErrorCase{{"InTheLastNumber"}, 17, true}),
                         named::ByName());

// What the dialogue printed went nowhere: that run is no success, and it
// changes nothing.
TEST_F(Tool, StandardOutputThatCannotBeWrittenEndsTheRun)
{
    if (target().windows) {
        GTEST_SKIP() << "no /dev/full under Wine";
    }
    write_file(scratch_ / "Disol_ideal.dat", "earlier table");
    ProcessSetup s = setup();
    s.argv = {"sh", "-c", "exec \"$@\" >/dev/full", "sh"};
    s.argv.insert(s.argv.end(), target().command.begin(), target().command.end());
    const ProcessResult r = run(s, standard_input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              target().console(
                  "\nNo se pudo escribir en la salida est\xE1ndar: No space left on device\n"));
    EXPECT_EQ(table(), "earlier table");
    EXPECT_FALSE(plotter_ran());
    EXPECT_EQ(entries(), std::vector<std::string>{"Disol_ideal.dat"});
}

}  // namespace
