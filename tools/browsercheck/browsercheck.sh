#!/usr/bin/env bash
# Checks every bundled effect, and every wizard's default output, in headless Chromium
# against the rules of data/README.md (see check.js for what each load checks). Writes two
# screenshots per page (NAME.png at 1024x768, NAME.phone.png at 390 px) to look at.
#
#   browsercheck.sh [--out DIR] [--jobs N] [--modules DIR] [--chromium PATH]
#                   [--wizardout TOOL] [--extra DIR]... CATALOGUE_DIR
#
# CATALOGUE_DIR is the runnable folder (system/, time/, ..., images/). Every *.bos file of
# the nine code folders is checked. --wizardout names the tool that loads a wizard library
# and writes its default code (vantelle_wizardout); every wizard record of [Good] is then
# checked too, a library not built yet is reported and passed over. --extra adds every
# *.htm of another folder. --modules is where the pinned npm packages are installed
# (default: build/browsercheck-npm); they are installed there first when missing.
# Chromium is --chromium, else $VANTELLE_CHROMIUM, else chromium on PATH.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$PWD/build/browsercheck
modules=$PWD/build/browsercheck-npm
jobs=""
chromium=""
extras=()
wizardout=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --wizardout) wizardout=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --modules) modules=$2; shift 2 ;;
    --chromium) chromium=$2; shift 2 ;;
    --extra) extras+=("$2"); shift 2 ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
if [ $# -ne 1 ]; then
  echo "usage: $0 [--out DIR] [--jobs N] [--modules DIR] [--chromium PATH] [--wizardout TOOL] [--extra DIR]... CATALOGUE_DIR" >&2
  exit 2
fi
catalogue=$(cd "$1" && pwd)
command -v node > /dev/null || { echo "node is not installed" >&2; exit 2; }
bash "$here/install.sh" "$modules"
mkdir -p "$out"
out=$(cd "$out" && pwd)

list=$(mktemp)
pages=$(mktemp -d)
trap 'rm -rf "$list" "$pages"' EXIT
for folder in system time text mouse windows picture play Menu other; do
  for page in "$catalogue/$folder"/*.bos; do
    [ -f "$page" ] || continue
    name=$(basename "$page" .bos)
    printf '%s\t%s\n' "$folder-$name" "$page" >> "$list"
  done
done
if [ -n "$wizardout" ]; then
  # Wizard records of [Good]: "GoodNNN=1|name|N|images...|library|"; the library is the last field.
  libraries=$(LC_ALL=C sed -n '/^\[Good\]/,/^\[/{s/\r$//;s/^Good[0-9]*=1|.*|\([^|]*\)|$/\1/p}' "$catalogue/system/jsp.vrn")
  for library in $libraries; do
    case "$library" in */*|.*) echo "FAIL wizard $library: not a plain file name"; exit 1 ;; esac
    if [ ! -f "$catalogue/system/$library" ]; then
      echo "skip wizard-${library%.*}: system/$library is not built"
      continue
    fi
    if ! "$wizardout" "$catalogue/system/$library" "$pages/wizard-${library%.*}.htm" > "$pages/$library.log" 2>&1; then
      echo "FAIL wizard-${library%.*}: $wizardout gave no code"
      cat "$pages/$library.log"
      exit 1
    fi
  done
  extras+=("$pages")
fi
for dir in "${extras[@]}"; do
  for page in "$dir"/*.htm; do
    [ -f "$page" ] || continue
    prefix=extra-
    [ "$dir" = "$pages" ] && prefix=""
    printf '%s%s\t%s\n' "$prefix" "$(basename "$page" .htm)" "$page" >> "$list"
  done
done
if [ ! -s "$list" ]; then
  echo "no pages found under $catalogue" >&2
  exit 1
fi

node_args=(--modules "$modules" --out "$out" --images "$catalogue/images")
[ -n "$jobs" ] && node_args+=(--jobs "$jobs")
[ -n "$chromium" ] && node_args+=(--chromium "$chromium")
node "$here/check.js" "${node_args[@]}" "$list"
