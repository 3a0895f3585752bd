#!/usr/bin/env bash
# Converts catalogue sources written in UTF-8 into the Big5 (CP950) files of data/,
# with CR LF line ends. Stops on any character that Big5 cannot hold.
#   to-big5.sh SOURCE_DIR DATA_DIR        (every *.bos and *.vrn below SOURCE_DIR)
#   to-big5.sh --back DATA_DIR SOURCE_DIR (the other way, to edit an effect again)
set -euo pipefail
back=0
if [ "${1:-}" = "--back" ]; then back=1; shift; fi
[ $# -eq 2 ] || { echo "usage: $0 [--back] FROM_DIR TO_DIR" >&2; exit 2; }
from=$1 to=$2
status=0
while IFS= read -r -d '' file; do
  rel=${file#"$from"/}
  mkdir -p "$(dirname "$to/$rel")"
  if [ $back -eq 1 ]; then
    iconv -f CP950 -t UTF-8 "$file" | sed 's/\r$//' > "$to/$rel" || { echo "cannot decode $rel" >&2; status=1; }
  else
    # iconv fails on an unencodable character instead of dropping it.
    if ! sed 's/\r$//; s/$/\r/' "$file" | iconv -f UTF-8 -t CP950 > "$to/$rel.tmp"; then
      echo "not encodable in Big5: $rel" >&2
      rm -f "$to/$rel.tmp"
      status=1
      continue
    fi
    mv "$to/$rel.tmp" "$to/$rel"
  fi
done < <(find "$from" -type f \( -name '*.bos' -o -name '*.vrn' \) -print0)
exit $status
