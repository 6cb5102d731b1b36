# Shared by run.sh and test.sh: installs the Debian packages the game needs and builds it
# into build/.  Sourced, not run.

PACKAGES="cmake g++ make pkg-config python3 libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev \
libfontconfig-dev fonts-ipafont-gothic libfluidsynth-dev libmpg123-dev timgm6mb-soundfont lame \
googletest libgtest-dev xvfb xauth x11-apps x11-utils xdotool evilwm \
clang libclang-rt-14-dev"

missing_packages() {
    local missing=""
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    echo "$missing"
}

install_packages() {
    local missing
    missing=$(missing_packages)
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

build_game() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    if [ ! -f build/CMakeCache.txt ]; then
        cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit 1
    fi
    cmake --build build -j "$jobs" || exit 1
}
