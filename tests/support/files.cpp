#include "files.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchDir::ScratchDir()
{
    std::string pattern = (fs::temp_directory_path() / "disol-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool file_exists(const std::string& path)
{
    return fs::exists(fs::symlink_status(path));
}

std::vector<std::string> folder_entries(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string folder_state(const std::string& path)
{
    std::string state;
    for (const std::string& name : folder_entries(path)) {
        const std::string entry = path + "/" + name;
        state += name + ": ";
        const fs::file_status status = fs::symlink_status(entry);
        if (fs::is_directory(status)) {
            state += "folder of";
            for (const std::string& inner : folder_entries(entry)) {
                state += " " + inner;
            }
        } else if (fs::is_symlink(status)) {
            state += "link to " + fs::read_symlink(entry).string();
        } else if (fs::is_regular_file(status)) {
            state += read_file(entry);
        } else {
            state += "special file";  // reading a pipe would wait for a writer
        }
        state += "\n";
    }
    return state;
}
