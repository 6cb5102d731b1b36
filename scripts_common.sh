# Shared by run.sh, web.sh and test.sh: installs the Debian packages the game needs and builds
# it into build/ (and the browser version into build-web/).  Sourced, not run.

PACKAGES="cmake g++ make pkg-config python3 libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev \
libfontconfig-dev fonts-ipafont-gothic libfluidsynth-dev libmpg123-dev libvorbis-dev timgm6mb-soundfont lame \
googletest libgtest-dev xvfb xauth x11-apps x11-utils xdotool evilwm \
clang libclang-rt-14-dev clang-format clang-tidy"
# The browser version (web.sh): the compiler, what unpacks Debian's source packages of its
# libraries, and the encoder and font tools of its program folder.  Node comes with emscripten.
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

# install_packages [LIST]: the game's packages, or those of LIST.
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

# build_game [CMAKE OPTIONS]: options given are set on the build each time (test.sh turns
# warnings into errors); without them an existing build keeps its settings.
build_game() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    if [ ! -f build/CMakeCache.txt ] || [ $# -gt 0 ]; then
        cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" || exit 1
    fi
    cmake --build build -j "$jobs" || exit 1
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
        emcmake cmake -S . -B build-web/game -DCMAKE_BUILD_TYPE=Release \
            -DVELDRAN_CP932_TABLE="$PWD/build/gen/cp932_table.inc" -DVELDRAN_WEB_ASSETS="$PWD/build/web-assets" \
            -DVELDRAN_DEPS="$PWD/build-web/deps" -DVELDRAN_SITE="$PWD/build-web/site" >/dev/null || exit 1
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
