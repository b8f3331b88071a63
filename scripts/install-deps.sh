#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  g++ cmake make ccache pkg-config
  qt6-base-dev libgl-dev
  libjpeg62-turbo-dev libpng-dev libsimpleini-dev libcli11-dev libfmt-dev
  googletest libgtest-dev libgmock-dev
  fonts-dejavu-core
  help2man dpkg-dev file desktop-file-utils appstream
  rapidjson-dev starplot python3-jsonschema
  libxml2-utils librsvg2-bin
  tidy poppler-utils
  qt6-svg-dev
  xdg-utils shared-mime-info lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
