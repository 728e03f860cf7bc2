#include "output_file.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace {

// Rows arrive a few dozen bytes at a time; the file gets them in blocks.
constexpr std::size_t block_size = 1 << 16;

constexpr std::string_view temp_suffix = ".tmp";

std::string temp_name_for(const std::string& name, unsigned long process)
{
    return name + "." + std::to_string(process) + std::string(temp_suffix);
}

bool all_digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process number in `file`, when it is a temporary name for `name`:
// "<name>.<number>.tmp", or "<name>.<number>-<try>.tmp" as 1.0.0 wrote.
bool temp_owner(std::string_view file, std::string_view name, unsigned long& process)
{
    if (file.size() <= name.size() + 1 + temp_suffix.size() ||
        file.substr(0, name.size()) != name || file[name.size()] != '.' ||
        file.substr(file.size() - temp_suffix.size()) != temp_suffix) {
        return false;
    }
    const std::string_view middle =
        file.substr(name.size() + 1, file.size() - name.size() - 1 - temp_suffix.size());
    // Larger than any process number anywhere: not one of ours.
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + middle.size(), number);
    const std::string_view rest = middle.substr(static_cast<std::size_t>(end - middle.data()));
    if (error != std::errc() ||
        (!rest.empty() && (rest[0] != '-' || !all_digits(rest.substr(1))))) {
        return false;
    }
    process = number;
    return true;
}

}  // namespace

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open(const char* name)
{
    if (state_ != State::unused) {
        return false;
    }
    name_ = name;
    if (const int refused = check_replaceable(name)) {
        return fail(refused);
    }
    temp_name_ = temp_name_for(name_, process_number());
    if (const int failed = create_new_file(temp_name_.c_str(), name, file_)) {
        temp_name_.clear();
        return fail(failed);
    }
    pending_.reserve(block_size);
    state_ = State::open;
    return true;
}

void OutputFile::write(std::string_view text)
{
    if (state_ != State::open) {
        return;
    }
    pending_ += text;
    if (pending_.size() >= block_size) {
        flush();
    }
}

bool OutputFile::flush()
{
    const int failed = write_text(file_, pending_);
    pending_.clear();
    return failed == 0 || fail(failed);
}

bool OutputFile::close()
{
    if (state_ != State::open || !flush()) {
        return false;
    }
    const int failed = close_file(file_);
    file_ = no_file;
    if (failed != 0) {
        return fail(failed);
    }
    state_ = State::closed;
    return true;
}

bool OutputFile::commit()
{
    if (state_ != State::closed) {
        return false;
    }
    if (const int failed = replace_file(temp_name_.c_str(), name_.c_str())) {
        return fail(failed);
    }
    temp_name_.clear();
    state_ = State::in_place;
    return true;
}

bool OutputFile::fail(int code)
{
    error_ = "No se pudo guardar el archivo " + name_ + ": " + system_reason(code);
    discard();
    state_ = State::failed;
    return false;
}

void OutputFile::discard()
{
    if (file_ != no_file) {
        close_file(file_);
        file_ = no_file;
    }
    if (!temp_name_.empty()) {
        std::remove(temp_name_.c_str());
        temp_name_.clear();
    }
}

bool commit_files(const std::vector<OutputFile*>& files, std::string& error)
{
    for (OutputFile* file : files) {
        if (!file->commit()) {
            error = file->error();
            return false;
        }
    }
    return true;
}

void remove_abandoned_files(const std::vector<const char*>& names)
{
    const unsigned long self = process_number();
    for (const char* name : names) {
        for (const std::string& file : names_in_current_folder(std::string(name) + ".")) {
            // One of our own number is from an earlier process: we have
            // written nothing yet.
            unsigned long process = 0;
            if (temp_owner(file, name, process) && (process == self || !process_exists(process))) {
                std::remove(file.c_str());
            }
        }
    }
}
