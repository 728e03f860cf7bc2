#!/bin/sh
# disol_ideal's private wgnuplot for Linux. The tool runs "wgnuplot
# Disol_ideal.gnp -", the name of gnuplot's Windows program; this runs the
# system's gnuplot with the same arguments, set up around them so that a
# student reads the diagram without knowing gnuplot: axes and lines named,
# in Spanish, drawn once, and a word on how to end. Ends with gnuplot's
# status.

if ! command -v gnuplot >/dev/null 2>&1; then
    echo "wgnuplot: no se encuentra el programa gnuplot. Se instala con: apt-get install gnuplot" >&2
    exit 127
fi

# Accents where the terminal reads UTF-8: the locale says so, or it names
# no character set at all on a terminal, which reads UTF-8 today.
locale=${LC_ALL:-${LC_CTYPE:-${LANG:-}}}
case "$locale" in
*.[Uu][Tt][Ff]-8 | *.[Uu][Tt][Ff]-8@* | *.[Uu][Tt][Ff]8 | *.[Uu][Tt][Ff]8@*) utf8=yes ;;
*.*) utf8=no ;;
*) if [ -t 1 ]; then utf8=yes; else utf8=no; fi ;;
esac
if [ "$utf8" = yes ]; then
    labels="set encoding utf8; set key left bottom samplen 3;
        set title 'Diagrama de ebullición de una disolución ideal';
        set xlabel 'Fracción molar del componente 1'"
    liquid='Líquido (puntos de burbuja)'
    vapour='Vapor (puntos de rocío)'
else
    labels="set key left bottom samplen 3; set title 'Diagrama de ebullicion de una disolucion ideal';
        set xlabel 'Fraccion molar del componente 1'"
    liquid='Liquido (puntos de burbuja)'
    vapour='Vapor (puntos de rocio)'
fi

# As text, the diagram fits the console; one line is left for the prompt.
size=""
if [ -t 1 ]; then
    size=$(stty size 2>/dev/null </dev/tty) || size=""
fi
if [ -n "$size" ]; then
    lines=${size% *}
    columns=${size#* }
else
    lines=${LINES:-25}
    columns=${COLUMNS:-80}
fi
case "$lines$columns" in
*[!0-9]* | "") lines=25 columns=80 ;;
esac
if [ "$lines" -lt 10 ] || [ "$columns" -lt 20 ]; then
    lines=25 columns=80
fi
as_text="set terminal dumb size $columns,$((lines - 1)); set ylabel; set format y '%g K'"

# Without a display, and with no terminal chosen in GNUTERM, gnuplot would
# draw nowhere: it draws in the console instead. With a display, a gnuplot
# that cannot open a window (gnuplot-nox) starts on its 'unknown' terminal:
# it draws in the console too, and says what would draw in a window.
if [ -n "${GNUTERM:-}" ]; then
    terminal=""
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    terminal=$as_text
else
    terminal="set ylabel 'Temperatura (K)';
        if (GPVAL_TERM eq 'unknown') {
            $as_text;
            set print '-'; print '';
            print 'Para dibujarlo en una ventana, instale el paquete gnuplot-qt.';
            set print }"
fi

# The script plots, then replots: nothing of it is drawn; then the diagram
# with its names, once, which is also what `replot` draws again.
quiet="set terminal push; set terminal dumb; set output '/dev/null'"
diagram="set output; set terminal pop; set xrange [0:1];
    plot 'Disol_ideal.dat' using 2:1 with lines title '$liquid',
         '' using 3:1 with lines title '$vapour';
    set print '-'; print 'Para terminar, escriba quit (o pulse Ctrl-D).'; set print"

drawn=no
for argument in "$@"; do
    shift
    if [ "$argument" = - ] && [ "$drawn" = no ]; then
        set -- "$@" -e "$diagram"
        drawn=yes
    fi
    set -- "$@" "$argument"
done
[ "$drawn" = yes ] || set -- "$@" -e "$diagram"
exec gnuplot -e "$labels; $terminal" -e "$quiet" "$@"
