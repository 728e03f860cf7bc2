#include "platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

bool console_wants_utf8(std::FILE* stream)
{
    // The locale's name, looked up as setlocale looks it up, tells its
    // character set ("es_ES.UTF-8"); loading the locale itself would cost
    // every run a good part of its start-up.
    const char* name = "";
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    const char* dot = std::strchr(name, '.');
    if (dot == nullptr) {
        return ::isatty(::fileno(stream)) != 0;
    }
    std::string codeset;
    for (const char* c = dot + 1; *c != '\0' && *c != '@'; ++c) {
        if (*c != '-') {
            codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
    }
    return codeset == "utf8";
}

bool input_is_terminal()
{
    return ::isatty(STDIN_FILENO) != 0;
}

void discard_typed_input()
{
    if (input_is_terminal()) {
        ::tcflush(STDIN_FILENO, TCIFLUSH);
    }
}

unsigned long processes_in_console()
{
    return 0;  // a terminal outlives the programs run in it
}

bool write_to_console_window(std::FILE*, std::string_view)
{
    return false;  // a terminal takes the bytes of its own character set
}

std::string system_reason(int error)
{
    // Only a failed run needs the user's language, so only it loads it.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    return std::strerror(error);
}

void report_file_size_limit_as_error()
{
    // Ignored, the signal leaves write() to fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

// In a sticky folder, as /tmp is, only the owner of a file or of the folder
// may replace the file: the rename would fail after the work was done.
bool may_replace_in_folder(const char* path, const struct stat& file)
{
    const uid_t user = ::geteuid();
    if (user == 0 || file.st_uid == user) {
        return true;
    }
    const std::string name = path;
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    struct stat dir {};
    return ::stat(folder.c_str(), &dir) != 0 || (dir.st_mode & S_ISVTX) == 0 || dir.st_uid == user;
}

}  // namespace

int check_replaceable(const char* path)
{
    struct stat earlier {};
    if (::lstat(path, &earlier) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    if (S_ISDIR(earlier.st_mode)) {
        return EISDIR;
    }
    // A symbolic link is replaced by a file, its target left alone; a
    // device, a pipe or a socket is not ours to replace.
    if (!S_ISREG(earlier.st_mode) && !S_ISLNK(earlier.st_mode)) {
        return EEXIST;
    }
    if (S_ISREG(earlier.st_mode) && ::access(path, W_OK) != 0) {
        return errno;
    }
    return may_replace_in_folder(path, earlier) ? 0 : EPERM;
}

int create_new_file(const char* path, const char* replaced, NativeFile& file)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    // Only a regular file passes on its permissions.
    struct stat earlier {};
    if (::lstat(replaced, &earlier) == 0 && S_ISREG(earlier.st_mode) &&
        ::fchmod(fd, earlier.st_mode & 0777) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path);
        return error;
    }
    file = fd;
    return 0;
}

int write_text(NativeFile file, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(static_cast<int>(file), text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int close_file(NativeFile file)
{
    // Some file systems (NFS) report a failed write only here.
    return ::close(static_cast<int>(file)) == 0 ? 0 : errno;
}

int replace_file(const char* from, const char* to)
{
    return std::rename(from, to) == 0 ? 0 : errno;
}

bool text_file_holds(const char* path, std::string_view text)
{
    struct stat file {};
    if (::lstat(path, &file) != 0 || !S_ISREG(file.st_mode) ||
        static_cast<std::size_t>(file.st_size) != text.size()) {
        return false;
    }
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        return false;
    }
    std::string content(text.size() + 1, '\0');
    const std::size_t length = std::fread(content.data(), 1, content.size(), in);
    std::fclose(in);
    return std::string_view(content.data(), length) == text;
}

std::vector<std::string> names_in_current_folder(std::string_view prefix)
{
    std::vector<std::string> names;
    DIR* folder = ::opendir(".");
    if (folder == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) == prefix) {
            names.emplace_back(name);
        }
    }
    ::closedir(folder);
    return names;
}

unsigned long process_number()
{
    return static_cast<unsigned long>(::getpid());
}

bool process_exists(unsigned long number)
{
    // 0 would name our own process group, and no process has a number
    // beyond pid_t.
    if (number == 0 || number > static_cast<unsigned long>(INT_MAX)) {
        return false;
    }
    return ::kill(static_cast<pid_t>(number), 0) == 0 || errno == EPERM;
}

namespace {

// Where this program's private helpers lie, from where the program itself
// lies, so that any install prefix works; "" when that is not known.
std::string helpers_folder()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof path) {
        return "";
    }
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1) + DISOL_HELPERS_FROM_BIN;
}

}  // namespace

bool prepare_plotter_environment(const char*)
{
    const std::string helpers = helpers_folder();
    if (!helpers.empty()) {
        // Last, so that a wgnuplot of the user's own comes first. With no
        // PATH the shell would search its default one, which stays.
        const char* path = std::getenv("PATH");
        std::string searched = path != nullptr && *path != '\0' ? path : "";
        if (searched.empty()) {
            searched.resize(::confstr(_CS_PATH, nullptr, 0));
            ::confstr(_CS_PATH, searched.data(), searched.size());
            searched.resize(std::strlen(searched.c_str()));
        }
        ::setenv("PATH", (searched + ":" + helpers).c_str(), 1);
    }
    // Where no launcher is, the shell says so in its own words.
    return true;
}

int run_command(const char* command)
{
    std::signal(SIGXFSZ, SIG_DFL);
    return std::system(command);
}

int exit_status_of_command(int system_result)
{
    // A wait status passed on as it is would lose all but its low 8 bits
    // (256 would read as success), so decode it the way shells report it.
    if (system_result == -1) {
        return 1;
    }
    if (WIFEXITED(system_result)) {
        return WEXITSTATUS(system_result);
    }
    if (WIFSIGNALED(system_result)) {
        return 128 + WTERMSIG(system_result);
    }
    return 1;
}
