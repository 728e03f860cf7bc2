// disol_ideal's own wgnuplot on Linux, a private helper of the tool. The
// tool runs "wgnuplot Disol_ideal.gnp -", the name of gnuplot's Windows
// program; this becomes the system's gnuplot with the same arguments and,
// before them, what Windows' gnuplot reads from the gnuplot.ini beside the
// tool: the commands that name the diagram. It also chooses where to draw
// when there is no window, and draws once.

#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "named_diagram.h"
#include "platform.h"

namespace {

constexpr const char* gnuplot = "gnuplot";
constexpr const char* no_gnuplot =
    "wgnuplot: no se encuentra el programa gnuplot. Se instala con: apt-get install gnuplot\n";
constexpr const char* no_window = "Para dibujarlo en una ventana, instale el paquete gnuplot-qt.";

// Each accented letter of Latin-1 (U+00C0 to U+00FF) as its plain one, for
// a console that does not read UTF-8.
std::string without_accents(std::string_view utf8)
{
    static constexpr std::string_view plain =
        "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (lead == 0xC3 && next >= 0x80 && next <= 0xBF) {
            out += plain[next - 0x80];
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// A positive number from the environment, or 0.
int from_environment(const char* name)
{
    const char* text = std::getenv(name);
    char* end = nullptr;
    const long value = text != nullptr ? std::strtol(text, &end, 10) : 0;
    return end != text && end != nullptr && *end == '\0' && value > 0 && value < 10000
               ? static_cast<int>(value)
               : 0;
}

// Text drawing as large as the console, less the line of gnuplot's prompt:
// the terminal's own size, else LINES and COLUMNS, else 25 by 80.
std::string text_terminal()
{
    int rows = 0;
    int columns = 0;
    winsize size{};
    if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    } else {
        rows = from_environment("LINES");
        columns = from_environment("COLUMNS");
    }
    if (rows < 10 || columns < 20) {
        rows = 25;
        columns = 80;
    }
    return "set terminal dumb size " + std::to_string(columns) + "," + std::to_string(rows - 1);
}

bool is_set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Where to draw: a terminal chosen in GNUTERM is gnuplot's business; with
// no display, text in the console; on a display, a window, or text where
// this gnuplot cannot open one (gnuplot-nox), which it then says.
std::string terminal_choice()
{
    if (is_set("GNUTERM")) {
        return "";
    }
    if (!is_set("DISPLAY") && !is_set("WAYLAND_DISPLAY")) {
        return text_terminal() + "; ";
    }
    return "if (GPVAL_TERM eq 'unknown') { " + text_terminal() +
           "; set print '-'; print ''; print '" + no_window + "'; set print }; ";
}

// The commands reach gnuplot as a file in memory that it opens by name,
// /dev/fd/N: nothing is written to disk, and it can be read again, as
// @png and the others read it. -1 when it cannot be made.
int settings_descriptor(const std::string& settings)
{
    const int file = ::memfd_create("named_diagram.gp", 0);
    if (file < 0) {
        return -1;
    }
    std::string_view rest = settings;
    while (!rest.empty()) {
        const ssize_t written = ::write(file, rest.data(), rest.size());
        if (written < 0 && errno != EINTR) {
            ::close(file);
            return -1;
        }
        rest.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
    }
    return file;
}

[[noreturn]] void fail(const std::string& message, int status)
{
    std::fputs(message.c_str(), stderr);
    std::exit(status);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool utf8 = console_wants_utf8(stdout);
    const std::string settings =
        utf8 ? std::string(named_diagram_settings) : without_accents(named_diagram_settings);
    const int descriptor = settings_descriptor(settings);
    if (descriptor < 0) {
        fail(std::string("wgnuplot: ") + system_reason(errno) + "\n", 1);
    }
    // As text, the script's plot and replot are drawn as one picture (a
    // multiplot is printed when it ends), so the console shows it once.
    const std::string before = terminal_choice() + (utf8 ? "" : "plain_letters = 1; ") +
                               "after_drawing_later = 1; load '/dev/fd/" +
                               std::to_string(descriptor) +
                               "'; if (GPVAL_TERM eq 'dumb') { set multiplot }";
    const std::string after = "if (GPVAL_TERM eq 'dumb') { unset multiplot }; eval after_drawing";

    std::vector<std::string> arguments = {gnuplot, "-e", before};
    bool drawn = false;
    for (int i = 1; i < argc; ++i) {
        if (!drawn && std::string_view(argv[i]) == "-") {
            arguments.insert(arguments.end(), {"-e", after});
            drawn = true;
        }
        arguments.emplace_back(argv[i]);
    }
    if (!drawn) {
        arguments.insert(arguments.end(), {"-e", after});
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    ::execvp(gnuplot, pointers.data());
    if (errno == ENOENT) {
        fail(no_gnuplot, 127);
    }
    fail(std::string("wgnuplot: gnuplot: ") + system_reason(errno) + "\n", 126);
}
