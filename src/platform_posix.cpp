// The console and the processes of a POSIX system (Linux). Its files are
// in platform_posix_files.cpp.

#include "platform.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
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

void report_file_size_limit_as_error()
{
    // Ignored, the signal leaves write() to fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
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
