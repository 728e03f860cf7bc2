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

// Reads one number as "%lf" would in the "C" locale: skips white space,
// then takes an optional sign, digits with an optional decimal point and an
// optional exponent. Whatever follows stays unread. False when the input
// holds no such number there, or has ended.
bool console_read_number(double& value);

// Reads the character after a number: true when it is white space or the
// input has ended there. Either way the character is gone from the input.
bool console_number_ended();

// True when a person types the input at a terminal, who can be asked again.
bool console_is_interactive();

// True once a read has met the end of the input (Ctrl-D at a terminal).
bool console_input_ended();

// Drops what is left of the line being read, its line break included.
void console_skip_line();

// Drops whatever was typed ahead at a terminal and not read, so that it
// never reaches the shell when the program ends.
void console_discard_typed();

// Whether to wait for Enter before ending with `status`: only after a
// failure, in a console window that closes with the program (none but it
// uses the window: `processes_in_console` is 1), where a person types.
bool console_should_wait(int status, unsigned long processes_in_console, bool interactive);
