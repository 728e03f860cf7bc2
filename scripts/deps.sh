# Shared by the scripts here (sourced, not run). A script names what it
# needs with `want`, then installs it all with `install_wanted`: one
# `apt-get update` and one `apt-get install` per run, whatever is missing.

# Runs a command as root, through sudo when we are not root already.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

wanted=""

# Adds those of the given Debian packages that are not installed to what
# `install_wanted` installs.
want() {
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
            wanted="$wanted $package"
        fi
    done
}

# apt-get waits for a dpkg lock that another program holds, and retries a
# download that fails, instead of giving up at once.
apt_get() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -q \
        -o DPkg::Lock::Timeout=600 -o Acquire::Retries=3 "$@"
}

# Installs what `want` gathered, without the packages they only recommend,
# in one line of its own; apt-get's words are shown only if it fails.
install_wanted() {
    [ -n "$wanted" ] || return 0
    case "$wanted" in
    *:i386*)
        dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386 ;;
    esac
    echo "Instalando$wanted..."
    log=$(mktemp)
    # shellcheck disable=SC2086 # one word per package
    if ! { apt_get update && apt_get install -y --no-install-recommends $wanted; } >"$log" 2>&1; then
        tail -n 25 "$log" >&2
        echo "No se pudo instalar:$wanted (todo lo que dijo apt-get está en $log)" >&2
        return 1
    fi
    rm -f "$log"
    wanted=""
}

# Makes the named UTF-8 locale available (e.g. es_ES), for the tests that
# run the tool under it. Needs the package locales.
make_locale() {
    locale -a 2>/dev/null | grep -qix "$1.utf-\?8" && return 0
    as_root sed -i "s/^# *\($1.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$1.UTF-8 UTF-8" /etc/locale.gen || echo "$1.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
}

# True when this kernel runs 32-bit x86 programs (some are built or booted
# without: ia32_emulation off). Tried for real, on a 91-byte program that
# only ends, within a time limit.
runs_32bit_programs() {
    probe=$(mktemp)
    printf '\177\105\114\106\001\001\001\000\000\000\000\000\000\000\000\000\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010\133\000\000\000\133\000\000\000\005\000\000\000\000\020\000\000\061\333\061\300\100\315\200' >"$probe"
    chmod +x "$probe"
    ran=0
    timeout 10 "$probe" 2>/dev/null || ran=$?
    rm -f "$probe"
    [ "$ran" -eq 0 ]
}

# The Windows program's cross compiler and Wine. Where the kernel runs no
# 32-bit program, also the 64-bit pair, which the tests use in its place.
want_windows_tools() {
    want g++-mingw-w64-i686 wine wine32:i386
    runs_32bit_programs || want g++-mingw-w64-x86-64 wine64
}
