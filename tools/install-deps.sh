#!/usr/bin/env bash
# Installs every Debian package the project needs, only those that are missing.
# Idempotent: a second run installs nothing. Needs root (or sudo) on Debian 12.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ clang pkgconf ccache python3
    qt6-base-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql qt6-charts-dev
    qt6-serialport-dev postgresql
    qt6-svg-dev qt6-multimedia-dev qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools
    libzip-dev zipcmp zipmerge ziptool libxlsxwriter-dev libsodium-dev
    libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev zlib1g-dev libsqlite3-dev
    libclang-rt-14-dev xvfb xauth python3-openpyxl
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: every package is present"
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
