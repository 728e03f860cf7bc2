#pragma once

#include <string>
#include <string_view>
#include <vector>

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
    bool open(const char* name);
    // Failures are remembered and reported by `close`.
    void write(std::string_view text);
    // Completes the file, still under its temporary name.
    bool close();

    // After a failure: a Spanish sentence naming the file and the reason.
    const std::string& error() const { return error_; }

private:
    friend bool commit_files(const std::vector<OutputFile*>& files, std::string& error);

    enum class State { unused, open, closed, in_place, failed };

    bool flush();
    bool commit();
    bool fail(int code);
    void discard();

    State state_ = State::unused;
    std::string name_;
    std::string temp_name_;
    NativeFile file_ = no_file;
    std::string pending_;  // written out in large blocks
    std::string error_;
};

// Puts closed files in place, one rename each, in the order given, and
// stops at the first that cannot be: those before it are in place, it and
// those after it are not, and `error` says why.
bool commit_files(const std::vector<OutputFile*>& files, std::string& error);

// Removes the temporary files of these names that earlier runs in the
// current folder left when they were killed: those of processes that no
// longer exist. A running process's are left alone.
void remove_abandoned_files(const std::vector<const char*>& names);
