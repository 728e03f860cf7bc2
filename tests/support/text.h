#pragma once

#include <string>

// What a terminal shows of a program's output: a cursor moved right is a
// blank, other control sequences and carriage returns are left out.
std::string screen_of(const std::string& output);

bool ends_with(const std::string& text, const std::string& end);

// How many times `part` occurs in `text`, overlapping ones included.
std::size_t occurrences(const std::string& text, const std::string& part);
