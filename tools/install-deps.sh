#!/usr/bin/env bash
# Installs the Debian packages a make target needs, when they are missing.
# Idempotent and quiet when everything is present.
#
#   tools/install-deps.sh GROUP... [PACKAGE...]
#
# Groups: run (what the program needs to run), build (to compile it; FFmpeg's headers, whose
# libraries the program loads only to record videos), test (the test suite's tools, Neovim for
# the language server's client test, FFmpeg's tools, rsvg-convert and numpy for the
# recordings), editors (what the editor tests run:
# Node.js and npm for the TextMate engine, Vim), package (to make and check the Debian
# package: dpkg-shlibdeps, file, groff, Python, lintian, Vim for the installed Vim files, and
# Node.js and npm to bundle the VS Code extension),
# fuzz (the fuzzing toolchain), web (the browser build: Emscripten and Node.js for the page's
# bundler), web-test (the browser the playground's tests drive). Any other argument is taken
# as a Debian package name.
set -eu

group_packages() {
  case "$1" in
    run)     echo libsdl2-2.0-0 libpng16-16 libgif7 ;;
    build)   echo cmake g++ make pkg-config libsdl2-dev libpng-dev libgif-dev nlohmann-json3-dev \
                  libavcodec-dev libavformat-dev libavutil-dev libreadline-dev ;;
    test)    echo python3 python3-numpy libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool neovim \
                  ffmpeg librsvg2-bin ;;
    editors) echo nodejs npm vim ;;
    package) echo dpkg-dev file groff-base python3 lintian vim nodejs npm ;;
    fuzz)    echo clang libclang-rt-14-dev ;;
    web)     echo emscripten nodejs npm python3 ;;
    web-test) echo chromium fonts-dejavu-core ;;
    *)       echo "$1" ;;
  esac
}

[ $# -eq 0 ] && set -- run build test
packages=()
for arg in "$@"; do
  read -r -a named <<<"$(group_packages "$arg")"
  packages+=("${named[@]}")
done

# A Node.js installed from elsewhere (its own Debian package bundles npm) is taken as it is:
# Debian's npm package would replace it with Debian's nodejs.
provided_by_command() {
  case "$1" in
    nodejs) command -v node >/dev/null ;;
    npm)    command -v npm >/dev/null ;;
    *)      false ;;
  esac
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" && continue
  provided_by_command "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null || true
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
