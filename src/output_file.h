#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "platform.h"

// A text file written under a temporary name beside its own, then put in
// place by one rename (`commit_files`): no failure or kill ever leaves an
// emptied or half-written file where a complete one stood. One object, one
// file; destroyed before it is in place, it removes its temporary file.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Fails, touching nothing, when something other than a file stands at
    // `name` or the user may not replace what does. The replacement keeps
    // that file's permissions. An object opens once: a second call fails
    // and leaves the first file as it was.
    Failure open(const char* name);
    // Failures are remembered and reported by `close`.
    void write(std::string_view text);
    // Completes the file, still under its temporary name.
    Failure close();

    // The temporary name while there is one, else "".
    const std::string& temporary_name() const { return temp_name_; }

private:
    friend Failure commit_files(const std::vector<OutputFile*>& files);

    enum class State { unused, open, closed, in_place, failed };

    void flush();
    Failure commit();
    Failure fail(int code);
    void discard();

    State state_ = State::unused;
    std::string name_;
    std::string temp_name_;
    NativeFile file_ = no_file;
    std::string pending_;  // written out in large blocks
    Failure write_failure_;
};

// Puts closed files in place, one rename each, in the order given, and
// stops at the first that cannot be: those before it are in place, it and
// those after it are not, and the failure says why. A file never opened
// has nothing to put in place.
Failure commit_files(const std::vector<OutputFile*>& files);

// Removes the temporary files of these names that runs killed part way
// left in the current folder: those ten minutes older than `fresh`, just
// opened here. A run's temporary files live for milliseconds, so a live
// run's are never taken, wherever it runs; and the age is read from the
// folder's own clock, a network server's as well.
void remove_abandoned_files(const std::vector<const char*>& names, const OutputFile& fresh);
