#!/bin/bash
# The browser version: installs what is missing, builds it into build-web/site/ (index.html,
# veldran.js, veldran.wasm, veldran.data and the page's script and style: a static folder for
# any web host) and serves it on 127.0.0.1.
#   ./web.sh [--port N]     build, then serve on port N (default 8353) until Ctrl+C
#   ./web.sh --build-only   build only
# The first build also builds the browser's libraries from Debian's source packages into
# build-web/deps/ (a few minutes); later builds reuse them.
cd "$(dirname "$0")" || exit 1
port=8353
build_only=0
while [ $# -gt 0 ]; do
    case "$1" in
    --build-only) build_only=1 ;;
    --port)
        [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }
        port=$2
        shift ;;
    --port=*) port=${1#--port=} ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port needs a number, not '$port'" >&2; exit 2 ;; esac
. ./scripts_common.sh
install_packages "$GAME_PACKAGES $WEB_PACKAGES"
build_game_only
build_web
echo "The page is in build-web/site/."
[ "$build_only" = 1 ] && exit 0
exec node tools/web/serve.js --port "$port" build-web/site
