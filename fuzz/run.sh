#!/usr/bin/env bash
# Builds the whole-report fuzzer (clang, configure preset "fuzz") and runs it
# on the seed corpus and the regression inputs for SECONDS seconds. Exits
# non-zero on any finding: a crash, a sanitizer report, a broken invariant,
# a leak, a unit slower than 25 s or one that needs more than 2 GiB.
#
#   fuzz/run.sh SECONDS
#
# FUZZ_JOBS=N runs N fuzzing processes side by side (default 1), each for
# the whole time, sharing one corpus (libFuzzer's -jobs with as many
# workers; its -fork mode restarts its jobs every few seconds, and a job
# that starts again replays its corpus first, which cost a third of the
# inputs a job could run).
# FUZZ_TARGET=archive runs the archive fuzzer instead, on small archives of
# the seed boards. Findings are kept in build/fuzz/fuzz/findings/.
set -euo pipefail

if [[ $# -ne 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh SECONDS" >&2
  exit 2
fi
seconds=$1
jobs=${FUZZ_JOBS:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz

fuzzer=quillmark_fuzzer
seed_target=fuzz_seeds
seed_dir=seeds
regressions=$root/fuzz/regressions
extra=(-dict="$root/fuzz/report.dict")
if [[ ${FUZZ_TARGET:-report} == archive ]]; then
  fuzzer=quillmark_archive_fuzzer
  seed_target=archive_fuzz_seeds
  seed_dir=archive-seeds
  regressions=$root/fuzz/archive-regressions
  # libarchive reserves room for a header's field as its size says (a cpio
  # name can claim 4 GiB) and fails when the bytes are not there: a single
  # allocation may be that large, while the memory used stays under the
  # limit above.
  extra=(-malloc_limit_mb=4200)
fi

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build "$build" --target "$fuzzer" "$seed_target"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=$work/corpus
findings=$build/fuzz/findings
mkdir -p "$corpus" "$findings"
cp "$build"/fuzz/"$seed_dir"/* "$corpus"/
before=$(find "$findings" -type f | wc -l)

options=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=131072
         "${extra[@]}" -artifact_prefix="$findings/" -print_final_stats=1)
if ((jobs > 1)); then
  options+=(-jobs="$jobs" -workers="$jobs")
fi

# The fuzzer's progress lines go to a log; its summary, or on a finding the
# end of the log with the report and stack, is printed afterwards.
log=$work/fuzz.log
status=0
# The jobs write their own logs, fuzz-N.log, in the current directory.
(cd "$work" && "$build/fuzz/$fuzzer" "${options[@]}" "$corpus" "$regressions") \
  >"$log" 2>&1 || status=$?
if ((jobs > 1)); then
  for job_log in "$work"/fuzz-*.log; do
    cat "$job_log" >>"$log"
  done
fi

after=$(find "$findings" -type f | wc -l)
if ((status != 0 || after != before)); then
  # The end of the log that holds the finding: with several jobs, the log
  # of each job that stopped on one.
  shown=0
  if ((jobs > 1)); then
    for job_log in "$work"/fuzz-*.log; do
      if grep -qE 'ERROR: |broke an invariant|deadly signal' "$job_log"; then
        tail -n 150 "$job_log" >&2
        shown=1
      fi
    done
  fi
  if ((shown == 0)); then
    tail -n 150 "$log" >&2
  fi
  echo "fuzz: FINDING (exit status $status); inputs kept in $findings:" >&2
  find "$findings" -type f -printf '  %p\n' >&2 || true
  echo "replay one with: $build/fuzz/$fuzzer FILE" >&2
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi
if ((jobs > 1)); then
  grep -hE '^(Done [0-9]+ runs|stat::(number_of_executed_units|average_exec_per_sec))' \
    "$work"/fuzz-*.log || true
else
  grep -E '^(#[0-9]+|Done [0-9]+ runs|stat::)' "$log" | grep -v 'NEW\|REDUCE\|pulse' | tail -n 8 || true
fi
echo "fuzz: no finding in ${seconds} s"
echo "fuzz: 1 passed, 0 failed"
