#!/bin/sh
# Whole-process cost of headless report runs, each side by side with the
# floor program (built as the program is, static and position-independent:
# it reads the five board files and writes a report of the same size,
# prepared with memset, in one write), with the whole-process instruction
# count and the peak memory of each run. In the same rounds runs the calls
# floor: the floor plus the system calls every run makes whatever its code
# (the signal guards, the report's temporary file, the board files' look-ups
# and checks, the time zone, the progress lines). Its ratio to the floor,
# the "calls" column, is the part of a target that those calls take; what
# is left of the target is the room for the report's own work.
#
# Usage: bench/run.sh [RUNS]      (from any directory; RUNS defaults to 300)
#        CASES='sample-text maximal-json' bench/run.sh   (some cases only)
#        BENCH_DIR=DIR bench/run.sh   (write the reports in DIR, not /dev/shm)
#
# The cases: the sample and the maximal board, text and JSON, with standard
# output to /dev/null (a script's or a cron job's run with its output
# dropped) and to a pipe (cron mailing it, `| tee`), and the sample board
# with 10,000 more environment strings. In each case the three commands run
# RUNS times each in one hyperfine run, in alternating rounds, so that a
# change of load on the machine falls on all alike. The time verdict takes the worse
# of two ratios, the median wall time and the CPU time (user + system): load
# on the machine stretches the wall time of both commands alike and so
# hides a difference that the CPU time still shows. Last, sample-terminal:
# the sample board on an 80 x 25 pseudo-terminal, ten runs, the median time
# beyond its 1.4 s of pauses.
#
# Instructions are counted by valgrind's callgrind under `env -i` with only
# RA set (and the extra strings in the environment case), standard output to
# /dev/null; peak memory is /usr/bin/time's maximum resident set size.
#
# Builds what it needs in build/bench (Release). Prints a table and exits 1
# when a target is missed: a text case at most 1.10 times the floor, a JSON
# case 1.20, the large environment 1.20; at most 400 k instructions for the
# sample board's text, 2.0 M for the maximal board's text and 3.0 M for its
# JSON; at most 2 MiB peak memory in every case; at most 2 ms beyond the
# pauses on a terminal.
set -eu

runs=${1:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"

for tool in hyperfine python3 valgrind /usr/bin/time; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run.sh: $tool is needed (Debian packages: hyperfine, python3, valgrind, time)" >&2
    exit 2
  fi
done

# The generator of the bench preset, when the directory is new.
generator=""
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  generator="-G Ninja"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" $generator -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_BENCH=ON \
  -DQUILLMARK_TESTS=OFF >/dev/null
cmake --build "$build" --target quillmark quillmark_floor quillmark_calls_floor maximal_board \
  sample_board >/dev/null

# The reports are written in memory (/dev/shm), where neither the file
# system's journal nor other programs' disk traffic times the runs.
bench_dir=${BENCH_DIR:-/dev/shm}
if [ ! -d "$bench_dir" ] || [ ! -w "$bench_dir" ]; then
  bench_dir=${TMPDIR:-/tmp}
fi
work=$(mktemp -d "$bench_dir/quillmark-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"
exec python3 "$root/bench/floor_compare.py" "$build" "$runs" "${CASES:-}"
