#!/bin/sh
# Whole-process cost of a headless report run on the maximal board, side by
# side with the floor program (read the five board files, write a report of
# the same size with one write), and the run's peak memory.
#
# Usage: bench/run.sh [RUNS]      (from any directory; RUNS defaults to 300)
#        BOARD=sample bench/run.sh  (the sample board instead)
#
# Both commands run RUNS times in one hyperfine run, in alternating rounds,
# so that a change of load on the machine falls on both alike. Builds what
# it needs in build/bench (Release). Prints the figures and exits 1 when a
# target is missed: at most 1.5 times the floor (1.15 for the sample
# board), at most 8 MiB peak
# resident memory. The time verdict takes the worse of two ratios, the
# median wall time and the CPU time (user + system): load on the machine
# stretches the wall time of both commands alike and so hides a difference
# that the CPU time still shows.
set -eu

runs=${1:-300}
rounds=6
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"

for tool in hyperfine python3 /usr/bin/time; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run.sh: $tool is needed (Debian packages: hyperfine, python3, time)" >&2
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
cmake --build "$build" --target quillmark quillmark_floor maximal_board sample_board >/dev/null

program="$build/quillmark"
floor="$build/bench/quillmark_floor"
board="$build/${BOARD:-maximal}-board"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"
export RA="$board"

# One run first: it must succeed, it gives the report size for the floor,
# and it must not pause (the 500 ms pause belongs to the terminal screen).
start=$(date +%s%N)
"$program" >/dev/null
end=$(date +%s%N)
single_ms=$(((end - start) / 1000000))
report_bytes=$(wc -c <RACONFIG.TXT)
if [ "$single_ms" -ge 400 ]; then
  echo "run.sh: a headless run took ${single_ms} ms; it pauses, so the comparison is void" >&2
  exit 1
fi

# Standard output goes to /dev/null (hyperfine's default), so the run is
# headless, as it is in a script or a cron job.
set --
round=0
while [ "$round" -lt "$rounds" ]; do
  set -- "$@" --command-name quillmark "$program" \
    --command-name floor "$floor $report_bytes"
  round=$((round + 1))
done
hyperfine --shell=none --warmup 20 --runs $(((runs + rounds - 1) / rounds)) --style none \
  --export-json "$work/times.json" "$@" >/dev/null

peak_kib() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
}
program_kib=$(peak_kib "$program")
floor_kib=$(peak_kib "$floor" "$report_bytes")

# The sample board's run is held to 1.15 times the floor, the maximal
# board's to 1.5.
ratio_target=1.5
[ "${BOARD:-maximal}" = sample ] && ratio_target=1.15
python3 - "$work/times.json" "$report_bytes" "$program_kib" "$floor_kib" "$ratio_target" <<'EOF'
import json
import statistics
import sys

results = json.load(open(sys.argv[1]))["results"]
report_bytes, program_kib, floor_kib = (int(a) for a in sys.argv[2:5])
ratio_target, memory_target_kib = float(sys.argv[5]), 8 * 1024


def pooled(name):
    rounds = [r for r in results if r["command"] == name]
    times = [t for r in rounds for t in r["times"]]
    cpu = statistics.fmean(r["user"] + r["system"] for r in rounds)
    return {"median": statistics.median(times), "mean": statistics.fmean(times),
            "min": min(times), "sd": statistics.stdev(times), "cpu": cpu, "runs": len(times)}


def figures(result):
    return (f"median {result['median'] * 1e3:.2f} ms, mean {result['mean'] * 1e3:.2f} ms, "
            f"min {result['min'] * 1e3:.2f} ms, sd {result['sd'] * 1e3:.2f} ms, "
            f"cpu {result['cpu'] * 1e3:.2f} ms ({result['runs']} runs)")


program, floor = pooled("quillmark"), pooled("floor")
ratio = {key: program[key] / floor[key] for key in ("median", "mean", "min", "cpu")}

print(f"report size            {report_bytes} bytes")
print(f"quillmark (headless)   {figures(program)}")
print(f"floor                  {figures(floor)}")
verdict_ratio = max(ratio["median"], ratio["cpu"])
print(f"ratio to the floor     {verdict_ratio:.2f}; target at most {ratio_target}")
print(f"                       ({ratio['median']:.2f} median, {ratio['cpu']:.2f} cpu, "
      f"{ratio['mean']:.2f} mean, {ratio['min']:.2f} min)")
print(f"peak memory            {program_kib} KiB (floor {floor_kib} KiB); "
      f"target at most {memory_target_kib} KiB")

missed = []
if verdict_ratio > ratio_target:
    missed.append("time")
if program_kib > memory_target_kib:
    missed.append("memory")
print("targets                " + ("met" if not missed else "missed: " + ", ".join(missed)))
sys.exit(1 if missed else 0)
EOF
