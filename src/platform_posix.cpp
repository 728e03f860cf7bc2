#include "platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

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

int last_io_error()
{
    return errno;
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

std::string folder_of(const char* path)
{
    const std::string name = path;
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "." : name.substr(0, slash + 1);
}

// In a sticky folder, as /tmp is, only the owner of a file or of the folder
// may replace the file: the rename would fail after the work was done.
bool may_replace_in_folder(const char* path, const struct stat& file)
{
    const uid_t user = ::geteuid();
    if (user == 0 || file.st_uid == user) {
        return true;
    }
    struct stat dir {};
    return ::stat(folder_of(path).c_str(), &dir) != 0 || (dir.st_mode & S_ISVTX) == 0 ||
           dir.st_uid == user;
}

// Whether the system keeps `path` from change whoever asks (chattr +a or
// +i): a rename onto it, or within that folder, would fail after the work.
bool kept_from_change(const char* path)
{
#ifdef FS_IOC_GETFLAGS
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    const bool kept = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
    ::close(fd);
    return kept;
#else
    (void)path;
    return false;
#endif
}

}  // namespace

int check_replaceable(const char* path)
{
    if (kept_from_change(folder_of(path).c_str())) {
        return EPERM;
    }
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
    if (S_ISREG(earlier.st_mode) && kept_from_change(path)) {
        return EPERM;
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

int modification_time(const char* path, std::int64_t& seconds)
{
    struct stat file {};
    if (::lstat(path, &file) != 0) {
        return errno;
    }
    seconds = file.st_mtime;
    return 0;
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

int run_command(const char* command, int& wait_status)
{
    // As the C library's system() does it, but /bin/sh's own start is
    // checked: posix_spawn fails when the shell cannot be run at all, so a
    // missing command (127 from the shell) is never taken for it. This
    // process ignores the terminal's interrupt and quit while it waits;
    // the shell gets them back, with the file-size limit's signal.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction saved_interrupt {};
    struct sigaction saved_quit {};
    ::sigaction(SIGINT, &ignore, &saved_interrupt);
    ::sigaction(SIGQUIT, &ignore, &saved_quit);
    sigset_t child_ended;
    sigemptyset(&child_ended);
    sigaddset(&child_ended, SIGCHLD);
    sigset_t saved_mask;
    ::sigprocmask(SIG_BLOCK, &child_ended, &saved_mask);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGQUIT, SIGXFSZ}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &saved_mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string shell_argument = command;
    char sh[] = "sh";
    char c[] = "-c";
    char* const arguments[] = {sh, c, shell_argument.data(), nullptr};
    pid_t shell = 0;
    int error = ::posix_spawn(&shell, "/bin/sh", nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    while (error == 0 && ::waitpid(shell, &wait_status, 0) < 0) {
        if (errno != EINTR) {
            error = errno;
        }
    }

    ::sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
    ::sigaction(SIGINT, &saved_interrupt, nullptr);
    ::sigaction(SIGQUIT, &saved_quit, nullptr);
    return error;
}

int exit_status_of_command(int wait_status)
{
    // A wait status passed on as it is would lose all but its low 8 bits
    // (256 would read as success), so decode it the way shells report it.
    if (WIFEXITED(wait_status)) {
        return WEXITSTATUS(wait_status);
    }
    if (WIFSIGNALED(wait_status)) {
        return 128 + WTERMSIG(wait_status);
    }
    return 1;
}
