#pragma once

#include <string_view>

// The console as the dialogue uses it. Texts are given in UTF-8 and are
// written in each stream's encoding: UTF-8 where the user's character set
// is UTF-8, or unnamed on a terminal; single Windows-1252 bytes otherwise.
// A Windows console window is given the letters themselves, whatever its
// code page.

// Call once, before anything is read or written.
void console_begin();

// Writes `text` to standard output. What was printed is on screen before
// the program next reads, reports an error or ends, so a prompt is always
// there before the program waits.
void console_print(std::string_view text);

// Writes `text` to standard error.
void console_error(std::string_view text);

// The system's error code of the first write to standard output that
// failed, once all printed so far is written out; 0 when none did.
int console_output_error();

// What became of the answer to a prompt.
enum class Answer {
    two_numbers,    // both read
    decimal_comma,  // a number written with a decimal comma: 353,2
    comma_between,  // a comma between the two numbers: 353.2, 383.8
    word_after,     // a unit or a word after a number: 353.2 K
    one_number,     // the input ended after the first number
    not_numbers,    // anything else that is not two numbers
    ended,          // the input ended before the answer began (Ctrl-D)
    read_failed,    // reading failed: console_read_error() says why
};

// Reads two numbers as "%lf %lf" does in the "C" locale: white space,
// line breaks included, before each; each an optional sign, digits with an
// optional decimal point and an optional exponent. Whatever follows the
// second stays unread, unless `must_end`: then it must be white space,
// which is read, or the end of the input. What a refused answer was is
// told as exactly as its first characters allow.
Answer console_read_answer(double& first, double& second, bool must_end);

// The system's error code of the read that failed.
int console_read_error();

// True when a person types the input at a terminal, who can be asked again.
bool console_is_interactive();

// Drops what is left of the line being read, its line break included.
void console_skip_line();

// Whether to wait for Enter before ending with `status`: only after a
// failure, in a console window that closes with the program (none but it
// uses the window: `processes_in_console` is 1), where a person types.
bool console_should_wait(int status, unsigned long processes_in_console, bool interactive);
