#!/usr/bin/env bash
# Installs every Debian package the suite, its build and its tests need.
# Finishes in seconds when everything is already there.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build ccache pkg-config lld
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
  qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev qt6-svg-dev
  libqt6sql6-sqlite libqt6sql6-psql libqt6svg6 libqt6opengl6-dev libgl-dev
  qt6-l10n-tools
  # editor component
  libqscintilla2-qt6-dev
  # formats
  libxml2-dev libxml2-utils libxslt1-dev zlib1g-dev libzip-dev
  libgcab-dev gcab libmsi-dev msitools wixl cabextract libgsf-1-dev
  # peers and servers used by tests
  postgresql python3 python3-olefile python3-pil libgsf-bin unrtf fonts-liberation fonts-dejavu-core xvfb xauth zip unzip poppler-utils
  w3c-sgml-lib librsvg2-bin printemf emf2svg libwmf-bin
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the command-line client the results benchmark compares with (psql comes with postgresql)
  sqlite3
)

source "$(dirname "$0")/apt-install.sh"
apt_install_missing "${packages[@]}"
echo "All dependencies present."
