#include "plot.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "console.h"
#include "data_file.h"
#include "gnuplot_files.h"
#include "picture.h"
#include "platform.h"

namespace {

// The liquid line (column 2) and the vapour line (column 3) against the
// temperature (column 1) of the table.
constexpr std::string_view script =
    "plot 'Disol_ideal.dat' using 2:1 with lines"
    "\nreplot 'Disol_ideal.dat' using 3:1 with lines";

// The trailing "-" keeps gnuplot reading commands after the script, so the
// drawing stays until the user ends it.
constexpr const char* command = "wgnuplot Disol_ideal.gnp -";

// 126, as shells say of a command found but not run: the files were
// written, but nothing could draw them.
constexpr int not_started = 126;

}  // namespace

std::string written_table()
{
    std::string text;
    if (std::FILE* in = std::fopen(data_file_name, "r")) {
        char block[1 << 14];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) {
            text.append(block, n);
        }
        std::fclose(in);
    }
    return text;
}

namespace {

// What gnuplot reads beside the script, in a folder of this run's own,
// removed once gnuplot has ended. Where it cannot be written, gnuplot draws
// the bare script, and a line says why.
class GnuplotSettings {
public:
    GnuplotSettings(const GnuplotSettings&) = delete;
    GnuplotSettings& operator=(const GnuplotSettings&) = delete;

    explicit GnuplotSettings(const DrawingPlace& place)
    {
        if (place.terminal == Terminal::none) {
            return;
        }
        if (const int failed = write(place)) {
            // Half the settings would be worse than none.
            if (!folder_.empty()) {
                remove_private_folder(folder_);
                folder_.clear();
            }
            console_error("\nEl dibujo saldrá sin nombres: no se pudo preparar para gnuplot (" +
                          reason_of(failed) + ").\n");
        }
    }

    ~GnuplotSettings()
    {
        if (!folder_.empty()) {
            remove_private_folder(folder_);
        }
    }

    // The folder, "" where there is none.
    const std::string& folder() const { return folder_; }

private:
    int write(const DrawingPlace& place)
    {
        GnuplotRun run;
        run.place = place;
        run.console_utf8 = console_takes_utf8();
        for (const char* format : picture_formats) {
            const std::string name = "Disol_ideal." + std::string(format);
            const int refused = check_writable(name.c_str());
            run.cannot_save.emplace_back(format, refused != 0 ? not_saved(name, refused) : "");
        }
        if (const int failed = make_private_folder(run.folder)) {
            return failed;
        }
        folder_ = run.folder;
        for (const GnuplotFile& file : gnuplot_files(picture_of_table(written_table()), run)) {
            const std::string path = folder_ + "/" + file.name;
            NativeFile out = no_file;
            int failed = create_new_file(path.c_str(), "", out);
            if (failed == 0) {
                failed = write_text(out, file.text);
                const int closed = close_file(out);
                failed = failed != 0 ? failed : closed;
            }
            if (failed != 0) {
                return failed;
            }
        }
        return 0;
    }

    std::string folder_;
};

}  // namespace

Failure write_plot_script(OutputFile& archivo2)
{
    // Every run writes the same script, and replacing a file costs the file
    // system more than all the rest of this stage: one in place stays.
    if (text_file_holds(script_file_name, script)) {
        return {};
    }
    if (Failure failure = archivo2.open(script_file_name)) {
        return failure;
    }
    archivo2.write(script);
    return archivo2.close();
}

Failure launch_plotter(int& status)
{
    const DrawingPlace place = drawing_place();
    const GnuplotSettings settings(place);
    const bool found = prepare_plotter_environment("wgnuplot", place, settings.folder());
    int wait_status = 0;
    if (const int error = run_command(command, wait_status)) {
        return {"No se pudo ejecutar el intérprete de órdenes para abrir wgnuplot: " +
                    system_reason(error),
                not_started};
    }
    status = exit_status_of_command(wait_status);
    if (!found && !how_to_get_plotter().empty()) {
        return {how_to_get_plotter(), status};
    }
    return {};
}
