#!/bin/sh
# What the board check costs beside the report: the whole process's
# instructions (valgrind's callgrind, under `env -i`) for the report of the
# sample and the maximal board, and for `--check` and `--check --json` of
# each. The check reads the same files and walks the same documents, but
# writes no report and no environment section, so it must cost no more than
# the text report of the same board. Prints a table; exits 1 when a check
# costs more instructions than that report.
#
# Usage: bench/check_cost.sh      (from any directory)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"

if ! command -v valgrind >/dev/null 2>&1; then
  echo "check_cost.sh: valgrind is needed (Debian package: valgrind)" >&2
  exit 2
fi

generator=""
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  generator="-G Ninja"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" $generator -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_BENCH=ON \
  -DQUILLMARK_TESTS=OFF >/dev/null
cmake --build "$build" --target quillmark maximal_board sample_board >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-check-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

# The instructions of one whole run, standard output to /dev/null.
instructions() {
  env -i valgrind --tool=callgrind --callgrind-out-file="$work/profile" "$@" \
    >/dev/null 2>/dev/null || true
  awk '/^(summary|totals):/ { print $2; exit }' "$work/profile"
}

status=0
printf '%-14s %14s %14s %14s\n' "Board" "Report (text)" "--check" "--check --json"
for board in sample maximal; do
  dir="$build/$board-board"
  report=$(instructions "$build/quillmark" -o report.txt "$dir")
  check=$(instructions "$build/quillmark" --check "$dir")
  json=$(instructions "$build/quillmark" --check --json "$dir")
  printf '%-14s %14s %14s %14s\n' "$board" "$report" "$check" "$json"
  if [ "$check" -gt "$report" ] || [ "$json" -gt "$report" ]; then
    echo "check_cost.sh: checking the $board board costs more than reporting it" >&2
    status=1
  fi
done
exit "$status"
