# Shared by run.sh, web.sh, test.sh and tests/quick.sh: installs the Debian packages and builds
# into build/ (and the browser version into build-web/) with the presets of CMakePresets.json,
# so that a script and `cmake --preset NAME` build alike.  Sourced, not run.

# What the game needs to be built and played (./run.sh): the compiler and CMake, SDL2 and its
# libraries, Xlib, the font, the synthesiser and its sound font, Ogg Vorbis (the pieces'
# recordings), the MP3 encoder, msgfmt of the content and catalogues, and what makes the manual
# page and the desktop entry of every language (po4a, Python's PO reader).
GAME_PACKAGES="cmake g++ make pkg-config python3 libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libx11-dev \
libfontconfig-dev fonts-ipafont-gothic libfluidsynth-dev libmpg123-dev libvorbis-dev timgm6mb-soundfont lame gettext po4a python3-polib"
# What the tests need besides (./test.sh): GoogleTest, a private X server and what plays the
# real window, clang with its sanitizer runtime for the fuzz harnesses, the layout and lint
# tools, and the desktop entry's checker.
TEST_PACKAGES="googletest libgtest-dev xvfb xauth x11-apps x11-utils xdotool evilwm \
clang libclang-rt-14-dev clang-format clang-tidy desktop-file-utils"
PACKAGES="$GAME_PACKAGES $TEST_PACKAGES"
# The browser version (web.sh): the compiler, what unpacks Debian's source packages of its
# libraries, and the font tools of its program folder.  Node comes with emscripten.
WEB_PACKAGES="emscripten patch xz-utils bzip2 fonttools python3-fonttools"
# Its tests: the system's browser (puppeteer-core drives it; no browser is downloaded).
WEB_TEST_PACKAGES="chromium"

missing_packages() {
    local missing=""
    for p in $1; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    # npm comes with some Node packages and is a package of its own with Debian's.
    case " $1 " in *" emscripten "*) command -v npm >/dev/null 2>&1 || missing="$missing npm" ;; esac
    echo "$missing"
}

# install_packages [LIST]: the game's and the tests' packages, or those of LIST.
install_packages() {
    local missing
    missing=$(missing_packages "${1:-$PACKAGES}")
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    local apt="apt-get"
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            apt="sudo apt-get"
        else
            echo "Please run as root:  apt-get install -y$missing" >&2
            exit 1
        fi
    fi
    $apt update -qq || { echo "apt-get update failed" >&2; exit 1; }
    DEBIAN_FRONTEND=noninteractive $apt install -y -qq --no-install-recommends $missing \
        || { echo "installing packages failed:$missing" >&2; exit 1; }
}

# build_game: build/ as the preset "default" sets it, each time (the tests and benchmarks too,
# warnings as errors: as CI builds), then all of it.
build_game() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake --preset default || exit 1
    cmake --build --preset default -j "$jobs" || exit 1
}

# build_game_only: what a player needs of build/: the game, its program folder and its
# catalogues (the build preset "game").  A new build/ is configured for players (no tests);
# an existing one keeps its settings.
build_game_only() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    if [ ! -f build/CMakeCache.txt ]; then
        cmake --preset game || exit 1
    fi
    cmake --build --preset game -j "$jobs" || exit 1
}

# The browser version into build-web/site/: the desktop build makes its program folder (music
# rendered by the desktop's synthesiser, the font cut to code page 932, the data files),
# tools/web/deps.sh its libraries (once), emscripten the rest.
build_web() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    cmake --build build -j "$jobs" --target web_assets || exit 1
    VELDRAN_JOBS=$jobs tools/web/deps.sh build-web/deps || exit 1
    if [ ! -f build-web/game/CMakeCache.txt ]; then
        emcmake cmake --preset web >/dev/null || exit 1
    fi
    cmake --build build-web/game -j "$jobs" || exit 1
}

# The browser tests' driver, puppeteer-core, from the npm registry as tests/web/package-lock.json
# pins it; again only when the lock file changed.
install_web_test_tools() {
    local stamp=tests/web/node_modules/.veldran-lock.json
    cmp -s tests/web/package-lock.json "$stamp" 2>/dev/null && return 0
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) || { echo "npm ci in tests/web failed" >&2; exit 1; }
    cp tests/web/package-lock.json "$stamp"
}
