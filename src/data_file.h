#pragma once

#include "diagram.h"
#include "failure.h"
#include "output_file.h"

constexpr const char* data_file_name = "Disol_ideal.dat";

// Writes the table "Disol_ideal.dat": five header lines, then one line per
// row. Every line after the first starts with its line break and the file
// ends without one. `close` completes it under a temporary name; it
// replaces an earlier table only through `commit_files`.
class DataFileWriter {
public:
    // Starts the table with the header for `input`.
    Failure open(const DiagramInput& input);
    // Appends "T xl xg"; a failure here is reported by `close`.
    void write_row(const DiagramRow& row);
    Failure close();

    // The table, for `commit_files`.
    OutputFile& file() { return archivo; }

private:
    OutputFile archivo;
};
