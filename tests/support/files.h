#pragma once

#include <string>
#include <vector>

// A new empty folder under the system's temporary folder, removed with all
// it holds when the test ends.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
bool file_exists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> folder_entries(const std::string& path);
// What a folder holds, one line per entry: a file's bytes, a link's target,
// a folder's names; to compare before and after a run.
std::string folder_state(const std::string& path);
