#!/bin/sh
# Many boards in one run against one run per board: 300 copies of the
# sample board reported with --output-dir in one process, side by side with
# 300 separate headless runs of the same boards, each into its own report
# below the same tree; and the peak memory of the one run against that of
# one board. Then the cost of finding boards by walking a tree: WALK_BOARDS
# boards (10,000 by default) reported with -r over their tree against the
# same boards named one by one.
#
# Usage: bench/boards.sh [BOARDS]    (from any directory; BOARDS defaults to 300)
#
# Builds what it needs in build/bench (Release). Prints the figures and
# exits 1 when a target is missed: the one run at most half the time of the
# separate runs, its peak resident memory at most 1.25 times that of a run
# on one board, and the walk at most a tenth of the time of reporting.
set -eu

boards=${1:-300}
walk_boards=${WALK_BOARDS:-10000}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"

for tool in hyperfine python3 /usr/bin/time; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "boards.sh: $tool is needed (Debian packages: hyperfine, python3, time)" >&2
    exit 2
  fi
done

generator=""
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  generator="-G Ninja"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" $generator -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_BENCH=ON \
  -DQUILLMARK_TESTS=OFF >/dev/null
cmake --build "$build" --target quillmark sample_board >/dev/null

program="$build/quillmark"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"
i=1
while [ "$i" -le "$boards" ]; do
  mkdir -p "arch/bbs$i"
  cp -r "$build/sample-board" "arch/bbs$i/RA"
  i=$((i + 1))
done
# The separate runs, as a shell loop over the boards would make them; the
# shell's own start-up is part of both commands alike.
cat >separate.sh <<SCRIPT
for board in arch/*/RA; do
  "$program" --output-dir out "\$board" >/dev/null
done
SCRIPT

"$program" -q --output-dir out arch/*/RA
count=$(find out -name RACONFIG.TXT | wc -l)
if [ "$count" -ne "$boards" ]; then
  echo "boards.sh: the one run wrote $count reports of $boards" >&2
  exit 1
fi

hyperfine --warmup 1 --runs 10 --style none --export-json times.json \
  --command-name "one run" "sh -c '\"$program\" -q --output-dir out arch/*/RA'" \
  --command-name "separate runs" "sh separate.sh" >/dev/null

peak_kib() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
}
all_kib=$(peak_kib "$program" -q --output-dir out arch/*/RA)
one_kib=$(peak_kib "$program" -q --output-dir out arch/bbs1/RA)

# The walk: the same reports, the boards found below the tree or named.
i=1
while [ "$i" -le "$walk_boards" ]; do
  mkdir -p "tree/g$((i % 100))/bbs$i"
  cp "$build/sample-board"/* "tree/g$((i % 100))/bbs$i/"
  i=$((i + 1))
done
hyperfine --warmup 1 --runs 3 --style none --export-json walk.json \
  --command-name "walked" "\"$program\" -q -r --output-dir wout tree" \
  --command-name "named" "sh -c '\"$program\" -q --output-dir wout tree/*/*'" >/dev/null

python3 - "$boards" "$all_kib" "$one_kib" "$walk_boards" <<'PY'
import json, statistics, sys
boards, all_kib, one_kib = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
walk_boards = int(sys.argv[4])
walk = {r["command"]: statistics.median(r["times"])
        for r in json.load(open("walk.json"))["results"]}
walk_share = max(walk["walked"] - walk["named"], 0.0) / walk["named"]
results = {r["command"]: r for r in json.load(open("times.json"))["results"]}
one = statistics.median(results["one run"]["times"])
separate = statistics.median(results["separate runs"]["times"])
ratio = one / separate
print(f"{boards} boards in one run:      {one * 1000:8.1f} ms (median)")
print(f"{boards} separate runs:          {separate * 1000:8.1f} ms (median)")
print(f"one run / separate runs:   {ratio:8.2f} (target at most 0.50)")
print(f"peak memory, {boards} boards:   {all_kib:8d} KiB; one board {one_kib} KiB")
print(f"{walk_boards} boards walked (-r):  {walk['walked'] * 1000:8.1f} ms; named {walk['named'] * 1000:.1f} ms")
print(f"walk / reporting:          {walk_share:8.3f} (target at most 0.10)")
ok = ratio <= 0.5 and all_kib <= one_kib * 1.25 and walk_share <= 0.10
sys.exit(0 if ok else 1)
PY
