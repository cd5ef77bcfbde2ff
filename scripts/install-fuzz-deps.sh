#!/usr/bin/env bash
# Installs what the libFuzzer build (-DTESSALY_FUZZ=ON) needs beyond
# install-deps.sh: Clang and its sanitizer and fuzzer run-time. For
# developers; CI and the tests do without it.
set -euo pipefail

packages=(clang libclang-rt-14-dev)

source "$(dirname "$0")/apt-install.sh"
apt_install_missing "${packages[@]}"
echo "Fuzzing dependencies present."
