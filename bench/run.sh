#!/bin/sh
# Whole-process cost of headless report runs, each side by side with the
# floor program (built as the program is, static and position-independent:
# it reads the five board files and writes as many bytes as the report has
# from one reused 16 KiB block, as the program writes its report), with the
# whole-process instruction count and the peak memory of each run. In the
# same rounds run two calls floors: the floor plus the system calls of the
# program's design (the signal guards, the report's temporary file, the
# board files' look-ups and checks, the time zone, the progress lines), and
# the floor plus only the calls its rules of behaviour require of any
# program (bench/calls_floor.c lists both). Their ratios to the floor, the
# "calls" and "rules" columns, are the parts of a target that those calls
# take; what is left of the target is the room for the report's own work.
#
# Usage: bench/run.sh [RUNS]      (from any directory; RUNS defaults to 300)
#        CASES='sample-text maximal-json' bench/run.sh   (some cases only)
#        BENCH_DIR=DIR bench/run.sh   (only with the work directory in DIR)
#
# Every case runs twice: with the work directory (the reports, and fresh
# copies of the programs) on disk, in build/bench, and in memory, on the
# tmpfs /dev/shm; BENCH_DIR names one place instead. The work directory is
# removed however the run ends.
#
# The cases: the sample and the maximal board, text and JSON, "to a file"
# (the report to a file, standard output to /dev/null: a script's or a cron
# job's run with its output dropped) and to a pipe (cron mailing it,
# `| tee`), and the sample board with 10,000 more environment strings. In
# each case the four commands run RUNS times each in one hyperfine run, in
# alternating rounds, so that a change of load on the machine falls on all
# alike, and every program is a fresh copy made just before its case is
# timed (how a binary sits in the page cache moves its start-up by a few
# percent). The time verdict takes the worse of two ratios, the median wall
# time and the CPU time (user + system): load on the machine stretches the
# wall time of both commands alike and so hides a difference that the CPU
# time still shows. Last, sample-terminal: the sample board on an 80 x 25
# pseudo-terminal, ten runs, the median time beyond its 1.4 s of pauses.
#
# Instructions are counted by valgrind's callgrind under `env -i` with only
# RA set (and the extra strings in the environment case), standard output to
# /dev/null; peak memory is /usr/bin/time's maximum resident set size.
#
# Builds what it needs in build/bench (Release). Prints a table for each
# place and exits 1 when a target is missed: the sample board's text and
# JSON at most 1.20 times the floor, the maximal board's text 1.30 and its
# JSON 1.35, the large environment 1.20; at most 400 k instructions for the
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
cmake --build "$build" --target quillmark quillmark_floor quillmark_calls_floor \
  quillmark_rulings_floor maximal_board sample_board >/dev/null

# The work directories; each is removed however the run ends (a signal
# ends the script through its EXIT trap).
works=""
trap 'rm -rf $works' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if [ -n "${BENCH_DIR:-}" ]; then
  places=$BENCH_DIR
elif [ -d /dev/shm ] && [ -w /dev/shm ]; then
  places="$build /dev/shm"
else
  places=$build
fi
status=0
for place in $places; do
  work=$(mktemp -d "$place/quillmark-bench.XXXXXX")
  works="$works $work"
  (cd "$work" && python3 "$root/bench/floor_compare.py" "$build" "$runs" "${CASES:-}") || status=1
  rm -rf "$work"
done
exit "$status"
