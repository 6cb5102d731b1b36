#!/bin/bash
# Builds the libraries of the browser version once, with Debian's emscripten, from Debian's
# source packages: FreeType, SDL2, SDL2_ttf, SDL2_image, SDL2_mixer (Ogg Vorbis through its
# own stb_vorbis) and libmpg123.  They are installed into DEPS (default build-web/deps) and
# reused: a library is built again only when its Debian version changes.
#
#   tools/web/deps.sh [DEPS]             build what is missing
#   tools/web/deps.sh --refresh-checks   configure without the stored results (see below)
#
# Configure results: CMake's compiler checks cost about a second each under emscripten (every
# one starts the compiler several times), and SDL2 alone makes 160 of them: three minutes on
# two cores.  The results for Debian 12's emscripten are kept in tools/web/checks/*.cmake and
# preloaded when the emscripten version is the one they were taken with; any other version
# runs every check.  --refresh-checks runs them all and writes the files anew.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
REFRESH=0
DEPS=""
for arg in "$@"; do
    case "$arg" in
    --refresh-checks) REFRESH=1 ;;
    -*) echo "deps.sh: unknown option $arg" >&2; exit 2 ;;
    *) DEPS=$arg ;;
    esac
done
DEPS=${DEPS:-$ROOT/build-web/deps}
mkdir -p "$DEPS"
DEPS=$(cd "$DEPS" && pwd)
DOWNLOADS=$DEPS/downloads
SOURCES=$DEPS/src
BUILDS=$DEPS/build
STAMPS=$DEPS/stamps
CHECKS=$HERE/checks
JOBS=${VELDRAN_JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EMCC_SKIP_SANITY_CHECK=1
mkdir -p "$DOWNLOADS" "$SOURCES" "$BUILDS" "$STAMPS"

log() { echo "deps: $*"; }
die() { echo "deps: $*" >&2; exit 1; }

EMCC_VERSION=$(emcc -dumpversion 2>/dev/null) || die "emcc does not run (install Debian's emscripten)"
# How CMake runs a test program it built (try_run).  emcmake's default passes node a flag that
# newer versions refuse, and this emscripten's loader takes a file path for a URL when node
# has fetch(): without it, node reads the file.
NODE_RUNNER="$(command -v node);--no-experimental-fetch"

# --- sources -------------------------------------------------------------------------------

# Runs a command as root (through sudo when not root), for apt's own files.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"
    elif command -v sudo >/dev/null 2>&1; then sudo "$@"
    else die "adding the source packages needs root: run this as root once"
    fi
}

# Source packages come through a deb-src entry for the archive the machine already uses.
ensure_deb_src() {
    if apt-get source --print-uris -qq libsdl2 2>/dev/null | grep -q "\.dsc"; then return; fi
    local from=/etc/apt/sources.list.d/debian.sources list=/etc/apt/sources.list.d/veldran-deb-src.sources
    log "adding the source packages of the configured archive ($list)"
    if [ -f "$from" ]; then
        sed -E 's/^Types:.*$/Types: deb-src/' "$from" | as_root tee "$list" >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
        list=/etc/apt/sources.list.d/veldran-deb-src.list
        sed -nE 's/^deb (.*)$/deb-src \1/p' /etc/apt/sources.list | as_root tee "$list" >/dev/null
    else
        die "no Debian archive is configured in /etc/apt"
    fi
    as_root apt-get update -qq || die "apt-get update failed"
}

# The version of a source package that apt would fetch now.
source_version() {
    apt-get source --print-uris -qq "$1" 2>/dev/null | sed -nE "s/^'[^']*' ${1}_([^ ]*)\.dsc .*/\1/p" | head -n1
}

# Fetches a source package into DOWNLOADS and unpacks it, Debian's patches applied, into
# SOURCES/NAME-VERSION; prints that folder.  The archive lacks a few files its indexes list
# (detached upstream signatures such as mpg123's .orig.tar.bz2.asc): a missing signature is
# skipped, every other file must be there and match the checksum in the .dsc (which apt has
# checked against the signed index).
fetch_source() {
    local pkg=$1 version=$2
    local dir=$SOURCES/$pkg-$version
    if [ -f "$dir/.unpacked" ]; then echo "$dir"; return; fi
    (cd "$DOWNLOADS" && apt-get source --download-only -qq -o APT::Sandbox::User=root "$pkg" >"$DOWNLOADS/$pkg.log" 2>&1) ||
        log "apt-get source $pkg reported missing files; checking what arrived" >&2
    local dsc=$DOWNLOADS/${pkg}_${version}.dsc
    [ -f "$dsc" ] || die "the source package $pkg did not download (see $DOWNLOADS/$pkg.log)"
    local orig="" debian="" components=() sum size file
    while read -r sum size file; do
        if [ ! -f "$DOWNLOADS/$file" ]; then
            case "$file" in
            *.asc) log "$file is missing from the archive; skipped (a signature)" >&2; continue ;;
            *) die "$file of $pkg is missing from the archive" ;;
            esac
        fi
        echo "$sum  $DOWNLOADS/$file" | sha256sum -c --quiet - >/dev/null || die "$file does not match its checksum"
        case "$file" in
        *.asc) ;;
        *.orig.tar.*) orig=$file ;;
        *.orig-*.tar.*) components+=("$file") ;;
        *.debian.tar.*) debian=$file ;;
        esac
    done < <(sed -n '/^Checksums-Sha256:/,/^[A-Z]/p' "$dsc" | sed -nE 's/^ ([0-9a-f]{64}) ([0-9]+) (.*)$/\1 \2 \3/p')
    [ -n "$orig" ] || die "no upstream tarball listed for $pkg"
    rm -rf "$dir" && mkdir -p "$dir"
    tar -xf "$DOWNLOADS/$orig" -C "$dir" --strip-components=1
    local part name  # extra upstream tarballs (orig-NAME) unpack into the folder NAME
    for part in "${components[@]}"; do
        name=${part##*.orig-}
        name=${name%%.tar.*}
        mkdir -p "$dir/$name"
        tar -xf "$DOWNLOADS/$part" -C "$dir/$name" --strip-components=1
    done
    if [ -n "$debian" ]; then
        tar -xf "$DOWNLOADS/$debian" -C "$dir"
        if [ -f "$dir/debian/patches/series" ]; then
            local patch
            while read -r patch _; do
                case "$patch" in ''|'#'*) continue ;; esac
                patch -d "$dir" -p1 -s -N <"$dir/debian/patches/$patch" >/dev/null || die "$pkg: Debian's patch $patch does not apply"
            done <"$dir/debian/patches/series"
        fi
    fi
    touch "$dir/.unpacked"
    echo "$dir"
}

# --- building ------------------------------------------------------------------------------

# Configures, builds and installs one CMake project with emcmake.  The stored configure
# results go in first when they were taken with this emscripten.
cmake_build() {
    local name=$1 src=$2
    shift 2
    local build=$BUILDS/$name preload=() checks=$CHECKS/$name.cmake
    rm -rf "$build"
    if [ "$REFRESH" = 0 ] && [ -f "$checks" ] && head -n1 "$checks" | grep -qx "# emscripten $EMCC_VERSION"; then
        preload=(-C "$checks")
    fi
    log "configuring $name${preload:+ (stored configure results)}"
    emcmake cmake "${preload[@]}" -S "$src" -B "$build" -G "Unix Makefiles" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" -DCMAKE_PREFIX_PATH="$DEPS" \
        -DCMAKE_FIND_ROOT_PATH="$DEPS" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$NODE_RUNNER" \
        "$@" >"$build.configure.log" 2>&1 || { tail -n 30 "$build.configure.log" >&2; die "configuring $name failed"; }
    if [ "$REFRESH" = 1 ] || [ ${#preload[@]} = 0 ]; then save_checks "$name" "$build"; fi
    log "building $name"
    cmake --build "$build" -j "$JOBS" >"$build.build.log" 2>&1 || { tail -n 30 "$build.build.log" >&2; die "building $name failed"; }
    cmake --install "$build" >"$build.install.log" 2>&1 || { tail -n 30 "$build.install.log" >&2; die "installing $name failed"; }
}

# The results of the compiler checks, as a CMake script that presets them (none: no file).
save_checks() {
    local name=$1 build=$2 results
    results=$(grep -E '^(HAVE_[A-Za-z0-9_]*|STDC_HEADERS|LIBC_[A-Za-z0-9_]*|COMPILER_SUPPORTS_[A-Za-z0-9_]*|SIZEOF_[A-Za-z0-9_]*|ARCH_IS_[A-Za-z0-9_]*|[A-Za-z0-9_]*_(IS|HAS)_[A-Za-z0-9_]*):INTERNAL=' \
        "$build/CMakeCache.txt" | LC_ALL=C sort | sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/') || true
    rm -f "$CHECKS/$name.cmake"
    [ -n "$results" ] || return 0
    mkdir -p "$CHECKS"
    {
        echo "# emscripten $EMCC_VERSION"
        echo "# Results of $name's configure checks under this emscripten (tools/web/deps.sh --refresh-checks)."
        echo "$results"
    } >"$CHECKS/$name.cmake"
}

# Builds a package unless this version was built already.
build_package() {
    local pkg=$1 fn=$2 version stamp
    version=$(source_version "$pkg")
    [ -n "$version" ] || die "apt knows no source package $pkg"
    stamp=$STAMPS/$pkg-$version
    if [ -f "$stamp" ] && [ "$REFRESH" = 0 ]; then return; fi
    local src
    src=$(fetch_source "$pkg" "$version")
    "$fn" "$src"
    touch "$stamp"
}

# FreeType with Debian's patches (the same rendering options as the desktop's library), and
# without the optional formats and compressors the game's one TrueType font does not need.
build_freetype() {
    cmake_build freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# SDL2 with what the game uses only: video, audio, events, timers, game controllers; no
# threads (the page has none), no OpenGL (the picture is copied to the canvas), no dynamic
# loading.
build_sdl2() {
    cmake_build sdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
        -DSDL2_DISABLE_UNINSTALL=ON -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
        -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF -DSDL_OPENGL=OFF \
        -DSDL_OPENGLES=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF \
        -DSDL_SYSTEM_ICONV=OFF -DSDL_CCACHE=OFF
}

build_sdl2_ttf() {
    cmake_build sdl2_ttf "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

# PNG only (the game's pictures and screenshots), through the bundled stb_image and miniz.
build_sdl2_image() {
    local off=()
    for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
    cmake_build sdl2_image "$1" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF "${off[@]}"
}

# Ogg Vorbis music through the bundled stb_vorbis; no other format.
build_sdl2_mixer() {
    cmake_build sdl2_mixer "$1" -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF
}

# The decoder library alone, with its portable C decoder (no x86 assembly).
build_mpg123() {
    cmake_build mpg123 "$1/ports/cmake" -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF -DNETWORK=OFF \
        -DEMSCRIPTEN_SYSTEM_PROCESSOR=generic -DCMAKE_PROJECT_mpg123_INCLUDE="$HERE/mpg123_project.cmake"
}

ensure_deb_src
build_package freetype build_freetype
build_package libsdl2 build_sdl2
build_package libsdl2-ttf build_sdl2_ttf
build_package libsdl2-image build_sdl2_image
build_package libsdl2-mixer build_sdl2_mixer
build_package mpg123 build_mpg123
log "libraries ready in $DEPS"
