#!/bin/sh
# Prepares (start) or ends (stop) the Wine prefix the Windows programs run
# in, with the given Wine loader for them. Where Debian's wine64 is there
# the prefix is a 64-bit one, which also runs 32-bit programs: it boots
# natively even where 32-bit programs run only through qemu-user. A
# persistent wineserver, started with its output away from the tests'
# pipes, lets each program start in a fraction of a second.
#
#   wine_prefix.sh start|stop PREFIX LOADER
set -eu
export WINEPREFIX="$2" WINELOADER="$3" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
boot=$WINELOADER
arch=win32
if [ -x /usr/lib/wine/wine64 ]; then
    boot=/usr/lib/wine/wine64
    arch=win64
    export WINEARCH=win64
fi
case "$1" in
start)
    # A server left by an earlier run would never end for `-w` below.
    wineserver -k 2>/dev/null || true
    # A prefix made while another Wine was installed is of no use to this one.
    if [ -f "$WINEPREFIX/system.reg" ] && ! grep -qx "#arch=$arch" "$WINEPREFIX/system.reg"; then
        rm -rf "$WINEPREFIX"
    fi
    "$boot" wineboot --init >/dev/null 2>&1 </dev/null
    wineserver -w
    wineserver -p >/dev/null 2>&1 </dev/null
    "$WINELOADER" cmd /c exit 0 >/dev/null 2>&1 </dev/null
    # gnuplot's windows draw text only with fonts in the prefix, which this
    # Wine does not load from its own (fonts-wine).
    if [ -d /usr/share/wine/fonts ]; then
        cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    # Nothing left of a gnuplot that a stopped test put where the program
    # looks for one.
    rm -rf "$WINEPREFIX/drive_c/Program Files/gnuplot"
    for root in HKCU HKLM; do
        "$WINELOADER" reg delete "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\wgnuplot.exe" \
            /f /reg:64 >/dev/null 2>&1 </dev/null || true
    done
    ;;
stop)
    wineserver -k 2>/dev/null || true
    ;;
esac
