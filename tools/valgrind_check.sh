#!/usr/bin/env bash
# Complete report runs under valgrind's memcheck, on a build without
# sanitizers: the sample board and the maximal board, each must end with exit
# code 0 and no memory error, no leak and no file descriptor left open.
# Also prints the peak resident memory of each complete run.
#
#   tools/valgrind_check.sh [BUILD_DIRECTORY]   (default build/valgrind)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/valgrind}
command -v valgrind >/dev/null || { echo "valgrind_check: valgrind is not installed" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMARK_SANITIZE=OFF \
  -DQUILLMARK_TESTS=OFF -DQUILLMARK_FUZZ=OFF >/dev/null
cmake --build "$build" --target quillmark make_sample_board make_maximal_board >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/make_sample_board" "$work/sample"
"$build/tools/make_maximal_board" "$work/maximal"

status=0
for board in sample maximal; do
  mkdir -p "$work/run-$board"
  log=$work/$board.valgrind
  if ! (cd "$work/run-$board" &&
        RA="$work/$board" valgrind --quiet --error-exitcode=1 --leak-check=full \
          --show-leak-kinds=all --errors-for-leak-kinds=definite,indirect,possible \
          --track-fds=yes --log-file="$log" "$build/quillmark" >/dev/null </dev/null); then
    echo "valgrind_check: $board board: memcheck found errors or the run failed" >&2
    cat "$log" >&2
    status=1
    continue
  fi
  # Descriptors the run opened and left open (inherited ones are not its own).
  leaked=$(awk '/Open file descriptor [0-9]+:/ { fd = $0; getline; if ($0 !~ /inherited from parent/) print fd }' "$log")
  if [[ -n $leaked ]]; then
    echo "valgrind_check: $board board: a file descriptor is left open" >&2
    cat "$log" >&2
    status=1
    continue
  fi
  peak=unmeasured
  if [[ -x /usr/bin/time ]]; then
    peak="$(cd "$work/run-$board" && RA="$work/$board" /usr/bin/time -f '%M' "$build/quillmark" \
              2>&1 >/dev/null </dev/null | tail -1) KiB"
  fi
  echo "valgrind_check: $board board clean under memcheck; peak resident memory $peak"
done
exit $status
