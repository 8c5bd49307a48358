#!/usr/bin/env bash
# Report runs under valgrind's memcheck, on a build without sanitizers: the
# complete runs of the sample and the maximal board, and runs that stop (a
# missing MESSAGES.RA, a CONFIG.RA one byte short), and JSON runs of three of
# them. Each must end with its exit code and no memory error, no leak and no
# file descriptor of its own left open. Also prints the peak resident memory
# of each run.
#
#   tools/valgrind_check.sh [BUILD_DIRECTORY]   (default build/valgrind)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/valgrind}
command -v valgrind >/dev/null || { echo "valgrind_check: valgrind is not installed" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMARK_SANITIZE=OFF \
  -DQUILLMARK_TESTS=OFF -DQUILLMARK_FUZZ=OFF -DQUILLMARK_STATIC_RUNTIME=OFF >/dev/null
cmake --build "$build" --target quillmark make_sample_board make_maximal_board >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/make_sample_board" "$work/sample"
"$build/tools/make_maximal_board" "$work/maximal"
cp -r "$work/sample" "$work/no-messages"
rm "$work/no-messages/MESSAGES.RA"
cp -r "$work/sample" "$work/short-config"
truncate -s -1 "$work/short-config/CONFIG.RA"

# board directory, the exit code its run must end with, and the run's options
cases=("sample 0" "maximal 0" "no-messages 7" "short-config 100"
  "sample 0 --json" "maximal 0 --json" "no-messages 7 --json")
passed=0
failed=0
for case in "${cases[@]}"; do
  read -r board expected options <<<"$case"
  name=$board${options:+ $options}
  mkdir -p "$work/run-$board"
  log=$work/$board$options.valgrind
  code=0
  (cd "$work/run-$board" &&
    RA="$work/$board" valgrind --quiet --error-exitcode=99 --leak-check=full \
      --show-leak-kinds=all --errors-for-leak-kinds=definite,indirect,possible \
      --track-fds=yes --log-file="$log" "$build/quillmark" $options >/dev/null </dev/null) || code=$?
  # Descriptors the run opened and left open (inherited ones are not its own).
  leaked=$(awk '/Open file descriptor [0-9]+:/ { fd = $0; getline; if ($0 !~ /inherited from parent/) print fd }' "$log")
  if ((code != expected)) || [[ -n $leaked ]]; then
    echo "valgrind_check: $name: exit code $code (expected $expected), memcheck says:" >&2
    cat "$log" >&2
    failed=$((failed + 1))
    continue
  fi
  passed=$((passed + 1))
  peak=unmeasured
  if [[ -x /usr/bin/time ]]; then
    # time reports the run's own exit code too, so only its last line counts.
    peak="$(cd "$work/run-$board" && { RA="$work/$board" /usr/bin/time -f '%M' \
              "$build/quillmark" $options 2>&1 >/dev/null </dev/null || true; } | tail -1) KiB"
  fi
  echo "valgrind_check: $name: exit code $code, clean under memcheck; peak resident memory $peak"
done
echo "valgrind: $passed passed, $failed failed"
((failed == 0))
