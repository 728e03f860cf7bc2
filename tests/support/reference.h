#pragma once

#include <string>

#include "diagram.h"

// The table's lines as the C library's printf writes them: the format the
// table promises, from an implementation other than the tool's own.

// "%.2f %f %f" of the row, without a line break.
std::string reference_row(const DiagramRow& row);

// The whole table for `input`, its rows from sweep_diagram, with LF line
// ends.
std::string reference_table(const DiagramInput& input);
