#!/bin/sh
# Bytes a complete run writes to an 80 x 25 terminal: the program runs under
# a pseudo-terminal (script from util-linux) with TERM=xterm-256color, and
# everything the terminal receives is counted. When strace is at hand, the
# program's own writes to standard output are summed as well, which is the
# exact figure (the terminal's output processing could add bytes).
#
# Usage: bench/terminal_traffic.sh [BOARD_DIR]   (from any directory; the
#        sample board by default)
#
# Builds what it needs in build/bench (Release). Exits 1 when the run fails
# or writes more than 64 KiB.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
limit=8192

if ! command -v script >/dev/null 2>&1; then
  echo "terminal_traffic.sh: script (util-linux) is needed" >&2
  exit 2
fi

# The generator of the bench preset, when the directory is new.
generator=""
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  generator="-G Ninja"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" $generator -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_BENCH=ON \
  -DQUILLMARK_TESTS=OFF >/dev/null
cmake --build "$build" --target quillmark sample_board >/dev/null

program="$build/quillmark"
board=$(cd "${1:-$build/sample-board}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

tracer=""
if command -v strace >/dev/null 2>&1; then
  tracer="strace -qq -e trace=write -e signal=none -o $work/writes.txt"
fi

# Standard input is /dev/null so that no key of the caller reaches the run
# and the caller's terminal is left alone.
status=0
env -u NO_COLOR RA="$board" TERM=xterm-256color SHELL=/bin/sh \
  script -q -e -c "stty rows 25 cols 80 && exec $tracer '$program'" /dev/null \
  </dev/null >"$work/terminal.out" || status=$?
if [ "$status" -ne 0 ]; then
  echo "terminal_traffic.sh: the run ended with exit code $status" >&2
  exit 1
fi

received=$(wc -c <"$work/terminal.out")
echo "board                    $board"
echo "terminal received        $received bytes"
figure=$received
if [ -n "$tracer" ]; then
  written=$(awk '/^write\(1,/ { n = $NF; if (n > 0) { sum += n; calls++ } }
                 END { printf "%d %d", sum, calls }' "$work/writes.txt")
  figure=${written% *}
  echo "program wrote            $figure bytes in ${written#* } writes to standard output"
fi
if ! grep -q "$(printf '\033')" "$work/terminal.out"; then
  echo "note                     no escape sequence reached the terminal: the run was headless"
fi
if [ "$figure" -le "$limit" ]; then
  echo "target                   met (at most $limit bytes)"
else
  echo "target                   missed (at most $limit bytes)"
  exit 1
fi
