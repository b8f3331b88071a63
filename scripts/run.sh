#!/usr/bin/env bash
# Builds, then starts the generator from its program directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/bin
exec ./vandor
