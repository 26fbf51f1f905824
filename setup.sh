#!/usr/bin/env bash
# Sets up a Debian 12 machine for Varnex and then builds.
#   ./setup.sh install   builds both plug-ins (Release) and installs the bundles into ~/.vst3
#   ./setup.sh test      builds everything (Debug) and runs every test
set -euo pipefail

cd "$(dirname "$0")"
mode="${1:-}"
jobs="$(nproc)"

packages=(
    cmake make g++ pkg-config
    juce-modules-source                   # JUCE 7.0.5 with the VST3 SDK
    libgtest-dev libgmock-dev libbenchmark-dev
    fontconfig-config fonts-dejavu-core   # so JUCE finds the system fonts at all
    fonts-liberation2 fonts-crosextra-carlito   # the faces embedded for "Arial" and "Calibri"
    xvfb xauth
    xdotool x11-utils                     # real X11 events and window queries for the window tests
)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

case "$mode" in
    install)
        install_packages
        cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVARNEX_TESTS=OFF
        cmake --build build/release -j "$jobs" --target VarnexInstrument_VST3 VarnexControl_VST3
        mkdir -p "$HOME/.vst3"
        for bundle in build/release/editions/*_artefacts/Release/VST3/*.vst3; do
            rm -rf "$HOME/.vst3/$(basename "$bundle")"
            cp -R "$bundle" "$HOME/.vst3/"
            echo "installed $HOME/.vst3/$(basename "$bundle")"
        done
        ;;
    test)
        install_packages
        cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug
        cmake --build build/debug -j "$jobs"
        cd build/debug
        ctest -j "$jobs" --output-on-failure --timeout 600
        ;;
    *)
        echo "usage: $0 install|test" >&2
        exit 2
        ;;
esac
