#!/usr/bin/env bash
# Installs, builds and starts Vantelle on the bundled catalogue.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
exec "${VANTELLE_BUILD_DIR:-$root/build}/Vantelle/vantelle" "$@"
