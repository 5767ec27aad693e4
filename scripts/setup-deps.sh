#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo use. Safe to run again:
# it only asks apt for packages that are missing, and updates the package lists once.
set -euo pipefail

packages=(
  g++ clang libclang-rt-14-dev libfuzzer-14-dev llvm make cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libluajit-5.1-dev zlib1g-dev libssl-dev libcurl4-openssl-dev rapidjson-dev libpugixml-dev
  libasio-dev libcpp-httplib-dev libopencore-amrnb-dev libfreetype-dev
  libvorbis-dev libpng-dev libjpeg62-turbo-dev fonts-dejavu-core
  python3 curl
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
