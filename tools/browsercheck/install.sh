#!/usr/bin/env bash
# Installs the check's pinned npm packages (package-lock.json) into DIR/node_modules.
# Does nothing, and needs no network, when DIR already holds this very lock file's install.
#   install.sh DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
dir=$1
mkdir -p "$dir"
if [ -f "$dir/node_modules/.package-lock.json" ] && cmp -s "$here/package-lock.json" "$dir/package-lock.json" \
   && [ -f "$dir/node_modules/puppeteer-core/package.json" ] && [ -f "$dir/node_modules/axe-core/axe.min.js" ]; then
  exit 0
fi
command -v npm > /dev/null || { echo "npm is not installed" >&2; exit 2; }
cp "$here/package.json" "$here/package-lock.json" "$dir/"
# No install scripts: puppeteer-core downloads nothing, and nothing else needs building.
(cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
