#!/usr/bin/env bash
# Installs from Debian's packages what building and testing the suite needs, when it is missing
# (among them the Arial-metric fonts the dialogs were laid out for, and pdftoppm, which turns
# printed test pages into pictures), and makes the comma-decimal locale the number-text tests
# use. Returns at once when all is there.
set -euo pipefail

packages=(build-essential cmake ninja-build g++ pkg-config
          googletest libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libgl-dev
          clang-14 libclang-rt-14-dev
          locales xvfb xauth
          python3 python3-dev python3-numpy
          fonts-liberation2 poppler-utils
          xdg-utils desktop-file-utils shared-mime-info libglib2.0-bin appstream
          libfile-mimeinfo-perl dpkg-dev fakeroot lintian file)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal point is a comma, so tests can show that no number text depends on it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null \
        || echo "setup: could not make the de_DE.UTF-8 locale; those tests will be skipped"
fi
