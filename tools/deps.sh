#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when missing;
# with --fuzz also the clang toolchain of the libFuzzer tree.
set -euo pipefail
paquetes=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6printsupport6 libgl-dev qt6-translations-l10n
  libqt6svg6 adwaita-icon-theme
  libsimpleini-dev
  libcurl4-openssl-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation poppler-utils xvfb
  python3 python3-dbfread
  python3-aiosmtpd python3-pyftpdlib libxml2-utils unzip openssl lld
)
if [ "${1:-}" = "--fuzz" ]; then
  paquetes+=(clang libclang-rt-14-dev)
fi
faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  echo "Installing: ${faltan[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi
