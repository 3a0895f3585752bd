#!/bin/bash
# Writes cmake/startuptext.txt: the functions of the program that run when it starts,
# paints its window once and quits (the start-up benchmark's switch), which the link lays
# side by side at the head of its code (cmake/StartupText.cmake).
# Run after a build whenever start-up's code has changed much; a function missing from
# the list or no longer in the program only costs a page of memory at start-up, never a
# wrong program.
#   scripts/startuptext.sh [BUILD_DIR]     (needs valgrind and xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$build/Vantelle/vantelle
out=cmake/startuptext.txt
profile=$(mktemp)
trap 'rm -f "$profile"' EXIT

xvfb-run -a env QT_QPA_PLATFORM=xcb VANTELLE_BENCH_QUIT_AFTER_FIRST_PAINT=1 \
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$profile" "$program" \
    >/dev/null 2>&1

python3 - "$profile" "$program" "$out" <<'EOF'
import re, subprocess, sys

profile, program, out = sys.argv[1:4]
objects, functions, run = {}, {}, set()
current = None
for line in open(profile, errors='replace'):
    m = re.match(r'^(ob|cob|fn|cfn)=\((\d+)\)(?: (.*))?$', line.rstrip('\n'))
    if not m:
        continue
    kind, key, name = m.groups()
    if kind in ('ob', 'cob'):
        if name:
            objects[key] = name
        if kind == 'ob':
            current = objects[key]
    else:
        if name:
            functions[key] = name
        if kind == 'fn' and current and current.endswith('/vantelle'):
            run.add(functions[key])

# Only the program's own functions, by the names of their sections; a constructor or
# destructor may be named by its alias but lies in the base object's section.
defined = set(subprocess.run(['nm', '--defined-only', '--format=just-symbols', program],
                             capture_output=True, text=True, check=True).stdout.split())
names = set()
for name in run:
    if not name.startswith('_Z') or name not in defined:
        continue
    names.add(name)
    names.add(re.sub(r'([CD])1(E|I)', r'\g<1>2\2', name, count=1))
if not names:
    sys.exit(f'{program} ran none of its own functions: is it built, did it start?')
with open(out, 'w') as f:
    f.write('# Written by scripts/startuptext.sh: the functions that run as the program starts,\n'
            '# paints its window once and quits.\n')
    for name in sorted(names):
        f.write(name + '\n')
print(f'{out}: {len(names)} functions')
EOF
