#!/usr/bin/env bash
# Opens every bundled effect as a page in headless Chromium, beside a copy of images/,
# and fails on any script error, failed request or console error. Writes one screenshot
# per page to look at.
#
#   browsercheck.sh [--out DIR] [--jobs N] [--wizardout TOOL] [--extra DIR]... CATALOGUE_DIR
#
# CATALOGUE_DIR is the runnable folder (system/, time/, ..., images/). Every *.bos file of
# the nine code folders is checked. --wizardout names the tool that loads a wizard library
# and writes its default code (vantelle_wizardout); every wizard record of [Good] is then
# checked too, a library not built yet is reported and passed over. --extra adds every
# *.htm of another folder. Screenshots and the failing pages' DOM go to --out
# (default: build/browsercheck under the current folder).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# One page (run by xargs below): browsercheck.sh --one IMAGES OUT ID PAGE
if [ "${1:-}" = "--one" ]; then
  images=$2 out=$3 id=$4 page=$5
  work=$(mktemp -d "${TMPDIR:-/tmp}/browsercheck.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/site" "$work/profile"
  [ -d "$images" ] && cp -R "$images"/. "$work/site/"
  note=""
  prelude=$(sed "s/BC_PRELUDE_LINES/$(wc -l < "$here/prelude.html")/" "$here/prelude.html")
  # The prelude goes right after the charset declaration, which must stay in the first bytes.
  if LC_ALL=C head -n 1 "$page" | LC_ALL=C grep -qi '^<meta charset="big5">'; then
    { LC_ALL=C head -n 1 "$page"; echo "$prelude"; LC_ALL=C tail -n +2 "$page"; } > "$work/site/page.htm"
  else
    note="first line is not <meta charset=\"big5\">"
    { echo "$prelude"; cat "$page"; } > "$work/site/page.htm"
  fi
  flags=(--headless --disable-gpu --no-first-run --disable-background-networking
         --disable-component-update --disable-sync --user-data-dir="$work/profile"
         --host-resolver-rules="MAP * ~NOTFOUND" --hide-scrollbars
         --virtual-time-budget=3000 --window-size=1024,768
         --screenshot="$out/$id.png" --dump-dom)
  [ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
  status=0
  timeout 120 chromium "${flags[@]}" "file://$work/site/page.htm" > "$work/dom.html" 2> "$work/stderr.txt" || status=$?
  problems=$(grep -o 'data-bc-problems="[^"]*"' "$work/dom.html" | head -n 1 | sed -e 's/^data-bc-problems="//' -e 's/"$//' \
             -e 's/&quot;/"/g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g' || true)
  [ $status -ne 0 ] && problems="chromium exited with $status${problems:+ ## $problems}"
  grep -q 'data-bc-loaded="Big5"' "$work/dom.html" || problems="page did not load as Big5${problems:+ ## $problems}"
  grep -q 'data-bc-done="1"' "$work/dom.html" || problems="the check did not finish${problems:+ ## $problems}"
  [ -s "$out/$id.png" ] || problems="no screenshot${problems:+ ## $problems}"
  [ -n "$note" ] && problems="$note${problems:+ ## $problems}"
  if [ -n "$problems" ]; then
    cp "$work/dom.html" "$out/$id.dom.html"
    cp "$work/stderr.txt" "$out/$id.stderr.txt"
    printf 'FAIL %s: %s\n' "$id" "${problems// ## /$'\n    '}"
    exit 1
  fi
  rm -f "$out/$id.dom.html" "$out/$id.stderr.txt"
  printf 'ok   %s\n' "$id"
  exit 0
fi

out=$PWD/build/browsercheck
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
extras=()
wizardout=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --wizardout) wizardout=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --extra) extras+=("$2"); shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
if [ $# -ne 1 ]; then
  echo "usage: $0 [--out DIR] [--jobs N] [--wizardout TOOL] [--extra DIR]... CATALOGUE_DIR" >&2
  exit 2
fi
catalogue=$(cd "$1" && pwd)
command -v chromium > /dev/null || { echo "chromium is not installed" >&2; exit 2; }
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
total=$(wc -l < "$list")
if [ "$total" -eq 0 ]; then
  echo "no pages found under $catalogue" >&2
  exit 1
fi

echo "checking $total pages with $jobs at a time; screenshots in $out"
start=$(date +%s)
status=0
tr '\t' '\n' < "$list" | xargs -d '\n' -n 2 -P "$jobs" \
  "$0" --one "$catalogue/images" "$out" 2>&1 | tee "$out/results.txt" || status=$?
failed=$(grep -c '^FAIL' "$out/results.txt" || true)
echo "$((total - failed)) of $total pages passed in $(( $(date +%s) - start )) s"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
