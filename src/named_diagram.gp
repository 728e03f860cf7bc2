# The boiling diagram as a student reads it, for any gnuplot that runs the
# two-line Disol_ideal.gnp after this: a title with the four figures, read
# from the table's header; the composition axis from 0 to 1 and the
# temperature axis, named; the two lines named in a key below the frame,
# where no line can reach; a line of Spanish for a table that cannot be
# drawn; and short commands that save the picture. The script's own `plot`
# and `replot` do the drawing.
#
# Windows' wgnuplot loads this as gnuplot.ini from the folder that GNUPLOT
# names; the tool's own wgnuplot on Linux hands it to gnuplot, setting first
#  - plain_letters, when it has taken the accents off the names for a
#    console that does not read UTF-8 (texts printed to the console need
#    none, so that any console shows them);
#  - after_drawing_later, when it says after_drawing itself, once the
#    diagram is drawn.

# In a locale without a degree sign, gnuplot warns of any encoding set.
if (!exists("plain_letters")) {
    set encoding utf8
}

# @png, @svg and @pdf call this file again with the format, and this saves
# the picture with what the first load defined below, then stops. gnuplot
# loading a file says nothing of the terminals it switches, as it would at
# its prompt.
if (ARGC == 1) {
    set print "-"
    if (file_terminal(ARG1) eq "") {
        print sprintf(cannot_save_text, ARG1 eq "png" ? "PNG" : ARG1 eq "pdf" ? "PDF" : ARG1)
    } else {
        set terminal push
        eval "set terminal " . file_terminal(ARG1)
        set output "Disol_ideal." . ARG1
        eval fit_terminal
        replot
        set output
        set terminal pop
        eval fit_terminal
        print sprintf(saved_text, "Disol_ideal." . ARG1)
    }
    set print
    exit
}

# What the diagram says.
diagram_title = "Diagrama de ebullición de una disolución ideal"
composition_title = "Fracción molar del componente 1"
temperature_title = "Temperatura (K)"
liquid_title = "Líquido (puntos de burbuja)"
vapour_title = "Vapor (puntos de rocío)"
no_rows_text = "La tabla no tiene filas: T1 tiene que ser menor que T2."
not_finite_text = "Filas sin dibujar: %d (%s); sus xl y xg no son finitos."
outside_text = "Filas fuera de 0 a 1 (xl o xg): %d%s."
positive_heats_text = "; L1/R y L2/R deben ser positivos"
how_to_save_text = "Para guardar el dibujo en esta carpeta, escriba %s."
how_to_end_text = "Para terminar, escriba quit."
saved_text = "Guardado en %s."
cannot_save_text = "Este gnuplot no sabe escribir %s: pruebe con @svg."

# The table: five header lines, then one row "T xl xg" per temperature.
table = "Disol_ideal.dat"

# "3500.000000" as "3500", "3695.500000" as "3695.5".
without_zeros(s) = strstrt(s, ".") == 0 ? s \
    : s[strlen(s):*] eq "0" ? without_zeros(s[1:strlen(s) - 1]) \
    : s[strlen(s):*] eq "." ? s[1:strlen(s) - 1] : s
finite(x) = x == x && x - x == 0
beyond_rounding(x) = x < -1e-6 || x > 1 + 1e-6

# The figures as the header writes them, and whether a row follows: the
# header read as data (no comment characters), up to the first row.
rows = 0
read_header(line) = line == 1 \
        ? (T1 = strcol(3), L1 = without_zeros(strcol(7)), T1_value = column(3), \
           L1_value = column(7), 0) \
    : line == 2 \
        ? (T2 = strcol(3), L2 = without_zeros(strcol(7)), T2_value = column(3), \
           L2_value = column(7), 0) \
    : line == 5 ? (rows = 1, 0) : 0
set datafile commentschars ""
stats table every ::0::5 using (read_header($0)) nooutput
set datafile commentschars

# With T1 below T2 (and at least a kelvin apart), both latent heats
# positive, and exp's arguments neither past its range nor so small that A
# and B round alike, every fraction is finite and lies between 0 and 1 up
# to T2 (the sweep's last step, past T2, gives slightly negative ones,
# which are no fault), and gnuplot scales the temperature axis itself: the
# rows need not be read. Otherwise each is read, header lines skipped, for
# gnuplot says nothing of the rows it cannot draw or that fall outside the
# frame; and the temperatures of those that show between 0 and 1 are
# noted, for a frame of the tool's own.
not_finite = 0
outside = 0
shown = 0
sound_figures = finite(T1_value) && finite(T2_value) && finite(L1_value) && finite(L2_value) \
    && 0 < T1_value && T1_value + 1 <= T2_value && L1_value > 0 && L2_value > 0 \
    && (T2_value - T1_value) * L1_value < 600 * T1_value * T1_value \
    && (T2_value - T1_value) * (L1_value < L2_value ? L1_value : L2_value) \
       > 1e-12 * T2_value * T2_value
if (rows > 0 && !sound_figures) {
    rows = 0
    first_not_finite = ""
    last_not_finite = ""
    row_outside = 0
    shows(x) = x >= 0 && x <= 1
    read_row(dummy) = (rows = rows + 1, \
        !(finite(column(1)) && finite(column(2)) && finite(column(3))) \
            ? (not_finite = not_finite + 1, row_outside = 0, \
               first_not_finite = not_finite == 1 ? strcol(1) : first_not_finite, \
               last_not_finite = strcol(1), 0) \
            : (row_outside = beyond_rounding(column(2)) || beyond_rounding(column(3)), \
               outside = outside + row_outside, \
               shows(column(2)) || shows(column(3)) \
                   ? (shown = shown + 1, \
                      drawn_low = shown == 1 || column(1) < drawn_low ? column(1) : drawn_low, \
                      drawn_high = shown == 1 || column(1) > drawn_high ? column(1) : drawn_high) \
                   : 0, 0))
    set datafile commentschars ""
    stats table using ($0 < 5 ? 0 : read_row(0)) nooutput
    set datafile commentschars
    # The last row may lie past T2.
    outside = outside - row_outside
}

figures = sprintf("T1 = %s K, T2 = %s K, L1/R = %s K, L2/R = %s K", T1, T2, L1, L2)
set title diagram_title . "\n" . figures noenhanced
set xlabel composition_title
set xrange [0:1]
set key off
# Blue liquid, vermilion vapour: told apart also by the colour-blind.
set linetype 1 linecolor rgb "#0072b2" linewidth 2
set linetype 2 linecolor rgb "#d55e00" linewidth 2

# Otherwise, a frame of the tool's own, around what shows (else from T1 to
# T2): gnuplot makes none for no temperature, or only one, and warns of
# temperatures too far apart for a double.
if (!sound_figures) {
    frame_low = shown > 0 ? drawn_low : T1_value < T2_value ? T1_value : T2_value
    frame_high = shown > 0 ? drawn_high : T1_value < T2_value ? T2_value : T1_value
    if (!(finite(frame_low) && finite(frame_high) && frame_high - frame_low < 1e307)) {
        frame_low = 0
        frame_high = 1
    }
    frame_pad = frame_low < frame_high ? 0 : abs(frame_low) > 1 ? abs(frame_low) / 100 : 1
    set yrange [frame_low - frame_pad:frame_high + frame_pad]
}
# gnuplot warns, in English, of a data file without data points. Read as
# times in an empty format, each header line is a point at 0, left of the
# frame or on its edge, and nothing is said.
if (rows == 0) {
    set datafile commentschars ""
    set xdata time
    set ydata time
    set timefmt ""
}
set format x "%g" numeric

# Why the picture lacks what the table holds, in at most two lines.
not_finite_range = not_finite == 0 ? "" \
    : first_not_finite eq last_not_finite ? "a " . first_not_finite . " K" \
    : "de " . first_not_finite . " K a " . last_not_finite . " K"
not_finite_message = not_finite > 0 ? sprintf(not_finite_text, not_finite, not_finite_range) : ""
outside_message = outside == 0 ? "" \
    : sprintf(outside_text, outside, L1_value > 0 && L2_value > 0 ? "" : positive_heats_text)
first_message = rows == 0 ? no_rows_text \
    : not_finite_message ne "" ? not_finite_message : outside_message
second_message = not_finite_message ne "" ? outside_message : ""
message_lines = (first_message ne "") + (second_message ne "")

# Below the frame, from the bottom up: the messages, the key, the axis's
# name and its numbers. Text has no turned letters, so its temperatures
# carry their unit; it draws the lines with * and #, and its key takes a
# row for each, centred, to fit a narrow console; its messages follow it in
# the console, where a long one is not cut.
key_row = message_lines + 1
fit_terminal = "if (GPVAL_TERM eq 'dumb') {" . \
    "  set bmargin 6; unset ylabel; set format y '%g K' numeric;" . \
    "  unset arrow 1; unset arrow 2; unset label 3; unset label 4;" . \
    "  set label 1 '****** ' . liquid_title at screen 0.5, character 2 center;" . \
    "  set label 2 '###### ' . vapour_title at screen 0.5, character 1 center" . \
    "} else {" . \
    "  set bmargin message_lines + 5; set ylabel temperature_title; set format y '%g' numeric;" . \
    "  set arrow 1 from screen 0.10, character key_row to screen 0.17, character key_row" . \
    "    nohead linetype 1;" . \
    "  set arrow 2 from screen 0.55, character key_row to screen 0.62, character key_row" . \
    "    nohead linetype 2;" . \
    "  set label 1 liquid_title at screen 0.19, character key_row left;" . \
    "  set label 2 vapour_title at screen 0.64, character key_row left;" . \
    "  if (first_message ne '') {" . \
    "    set label 3 first_message at screen 0.5, character message_lines center };" . \
    "  if (second_message ne '') {" . \
    "    set label 4 second_message at screen 0.5, character message_lines - 1 center }" . \
    "}"
eval fit_terminal

# A window's title says which figures made it.
if (GPVAL_TERM eq "qt" || GPVAL_TERM eq "wxt" || GPVAL_TERM eq "x11" \
    || GPVAL_TERM eq "windows") {
    eval sprintf("set terminal %s title \"%s: %s\"", GPVAL_TERM, diagram_title, figures)
}

# What saves the picture in each format, where this gnuplot can: @png and
# the others call this file again, by its name now (Windows opens the name
# in the encoding it came in).
has_terminal(name) = strstrt(GPVAL_TERMINALS, " " . name . " ") > 0
file_terminal(format) = \
    format eq "png" ? (has_terminal("pngcairo") ? "pngcairo size 1024,768 font ',13'" \
                       : has_terminal("png") ? "png size 1024,768" : "") \
    : format eq "svg" ? "svg size 1024,768 font ',16'" \
    : format eq "pdf" && has_terminal("pdfcairo") ? "pdfcairo size 20cm,15cm font ',11'" : ""
settings_file = ARG0
save_call(format) = (exists("plain_letters") ? "" : "set encoding default; ") . \
    "call settings_file '" . format . "'"
png = save_call("png")
svg = save_call("svg")
pdf = save_call("pdf")
save_commands = (file_terminal("png") ne "" ? "@png o " : "") . "@svg" \
    . (file_terminal("pdf") ne "" ? " (o @pdf)" : "")

# Said once the diagram is drawn, just before gnuplot's prompt.
after_drawing = "set print '-';" . \
    "if (first_message ne '') { print first_message };" . \
    "if (second_message ne '') { print second_message };" . \
    "print sprintf(how_to_save_text, save_commands); print how_to_end_text; set print"
if (!exists("after_drawing_later")) {
    eval after_drawing
}
