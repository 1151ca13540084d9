#!/usr/bin/env bash
# Installs the Debian 12 packages that the build and the tests need, when they
# are missing. Safe to run again: it does nothing when everything is there.
set -euo pipefail

packages=(
    cmake
    ninja-build
    make
    g++
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    clang
    libclang-rt-14-dev # libFuzzer and the sanitizer run-times of clang 14
    qt6-base-dev       # the window toolkit under the platform layer
    libgl-dev
    fonts-dejavu-core  # the one font of the window
    fonts-urw-base35   # a second family for the tests, the one "Helv" resolves to
    xvfb               # a display for the end-to-end tests
    xauth
    xdotool            # types and clicks into the real program
    xclip              # reads the clipboard back
    util-linux         # setpriv, to run a test case without privileges
    x11-utils          # xwininfo, to wait for the window
    x11-xserver-utils  # xmodmap, keys of their own for the characters typed
    imagemagick        # screenshots of the display
    libx11-dev         # the start-up benchmark watches the display
    libmuparser-dev    # the engine benchmark times muparser beside the engine
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [ "$status" != installed ]; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#packages[@]} packages are installed"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "install-deps: not root and no sudo; install these packages: ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
