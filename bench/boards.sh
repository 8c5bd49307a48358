#!/bin/sh
# Many boards in one run against one run per board: 300 copies of the
# sample board reported with --output-dir in one process, side by side with
# 300 separate headless runs of the same boards, each into its own report
# below the same tree; and the peak memory of the one run against that of
# one board. Then WALK_BOARDS boards (10,000 by default) in one tree: the
# cost of finding them by walking it (-r) against the same boards named one
# by one; the wall time each board costs in one run to --output-dir; the
# memory each board adds beyond its word (the peak resident memory of the
# run over all of them against that of one board, less the words and their
# pointers); and, with valgrind, the instructions each board costs (the
# run over the 300 boards against the run over one, under `env -i`).
# Then the same WALK_BOARDS named boards side by side with the floor of a
# run over many boards (bench/boards_floor.c: each board's five files read
# and its report replaced through a temporary file, nothing else), both
# writing into the same output directory in alternating rounds: replacing
# the reports of the run before and into a fresh directory, on disk (the
# work directory) and on tmpfs (/dev/shm; the boards are read from the
# work directory in both); and, with strace (or perf trace), the system
# calls a board costs, the program's and the floor's (300 boards against
# one).
#
# Usage: bench/boards.sh [BOARDS]    (from any directory; BOARDS defaults to 300)
#
# Builds what it needs in build/bench (Release). Prints each figure with its
# target, "met" or "not met", and exits 1 when a target is missed: the one
# run at most half the time of the separate runs, its peak resident memory
# at most 1.25 times that of a run on one board, the walk at most a tenth of
# the time of reporting, at most 0.14 ms of wall time a board (the walk's
# named run, and each of the four side-by-side cases), at most 64
# bytes a board beyond its word, and at most half the instructions a board
# cost before the boards of a run shared their directories, their system
# facts and their environment listing (338 k under `env -i`).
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
cmake --build "$build" --target quillmark quillmark_boards_floor sample_board >/dev/null

work=$(mktemp -d)
shm=""
cleanup() {
  rm -rf "$work"
  if [ -n "$shm" ]; then
    rm -rf "$shm"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  shm=$(mktemp -d -p /dev/shm)
fi
cd "$work"
# A fresh copy, as bench/run.sh times its programs.
cp "$build/quillmark" "$work/quillmark"
program="$work/quillmark"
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

# The least of three runs' peak resident memory: the peak of one run moves
# by a tenth from run to run.
peak_kib() {
  for _ in 1 2 3; do
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
  done | sort -n | head -n 1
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

# The memory a board adds: the run over every board of the tree against the
# run over one, less the words (each with its NUL and its pointer).
# shellcheck disable=SC2046
tree_kib=$(peak_kib "$program" -q --output-dir wout $(echo tree/*/*))
first_board=$(echo tree/*/* | cut -d' ' -f1)
tree_one_kib=$(peak_kib "$program" -q --output-dir wout "$first_board")
words_bytes=$(echo tree/*/* | tr ' ' '\n' | awk '{ total += length($0) + 1 + 8 } END { print total }')

# Instructions a board costs, where valgrind is there.
board_instructions=-1
if command -v valgrind >/dev/null 2>&1; then
  count() {
    env -i valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$@" 2>&1 >/dev/null |
      awk '/Collected :/ { print $NF }'
  }
  # shellcheck disable=SC2046
  all_instructions=$(count "$program" -q --output-dir iout $(echo arch/*/RA))
  one_instructions=$(count "$program" -q --output-dir iout arch/bbs1/RA)
  board_instructions=$(((all_instructions - one_instructions) / (boards - 1)))
fi

# The floor beside the program: the same named boards, the same output
# directory, alternating rounds. A fresh copy, as the program's.
cp "$build/bench/quillmark_boards_floor" "$work/quillmark_boards_floor"
floor="$work/quillmark_boards_floor"
first_report=$(find wout -path "*/$first_board/RACONFIG.TXT")
report_bytes=$(wc -c <"$first_report")
index_bytes=$(wc -c <wout/quillmark-index.jsonl)
# The floor puts each report where the program does.
"$floor" floor-layout "$report_bytes" "$index_bytes" tree/*/*
if [ "$(cd wout && find . -type f | sort)" != "$(cd floor-layout && find . -type f | sort)" ]; then
  echo "boards.sh: the floor's reports are not where the program puts them" >&2
  exit 1
fi
rm -rf floor-layout
# CASE OUTPUT_DIR fresh|replacing: three rounds of two runs of each, each
# run into a directory just removed (fresh) or over the reports of the run
# before (replacing).
side_by_side() {
  out=$2
  prepare=true
  if [ "$3" = fresh ]; then
    prepare="rm -rf '$out'"
  else
    "$program" -q --output-dir "$out" tree/*/*
  fi
  for round in 1 2 3; do
    hyperfine --runs 2 --style none --prepare "$prepare" --export-json "$1-$round.json" \
      --command-name program "sh -c '\"$program\" -q --output-dir \"$out\" tree/*/*'" \
      --command-name floor "sh -c '\"$floor\" \"$out\" $report_bytes $index_bytes tree/*/*'" \
      >/dev/null
  done
}
side_by_side disk-replacing wout replacing
side_by_side disk-fresh fresh fresh
if [ -n "$shm" ]; then
  side_by_side tmpfs-replacing "$shm/wout" replacing
  side_by_side tmpfs-fresh "$shm/fresh" fresh
  rm -rf "${shm:?}/wout" "${shm:?}/fresh"
fi

# The system calls a board costs: the 300 boards against one, the program
# and the floor, each replacing the reports of the run before.
calls_tool=none
if command -v strace >/dev/null 2>&1; then
  calls_tool=strace
elif command -v perf >/dev/null 2>&1 && perf trace -s true >/dev/null 2>&1; then
  calls_tool=perf
fi
count_calls() {
  output=$1
  shift
  if [ "$calls_tool" = strace ]; then
    strace -f -c -U name,calls -o "$output" "$@" >/dev/null
  else
    perf trace -s -o "$output" "$@" >/dev/null
  fi
}
if [ "$calls_tool" != none ]; then
  arch_report_bytes=$(wc -c <"$(find out -path '*/bbs1/RA/RACONFIG.TXT')")
  arch_index_bytes=$(wc -c <out/quillmark-index.jsonl)
  "$program" -q --output-dir calls arch/*/RA
  count_calls calls-program-all.txt "$program" -q --output-dir calls arch/*/RA
  count_calls calls-program-one.txt "$program" -q --output-dir calls arch/bbs1/RA
  count_calls calls-floor-all.txt "$floor" calls "$arch_report_bytes" "$arch_index_bytes" \
    arch/*/RA
  count_calls calls-floor-one.txt "$floor" calls "$arch_report_bytes" "$arch_index_bytes" \
    arch/bbs1/RA
fi
load=$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)

python3 - "$boards" "$all_kib" "$one_kib" "$walk_boards" "$tree_kib" "$tree_one_kib" \
  "$words_bytes" "$board_instructions" "$calls_tool" "$load" "$shm" <<'PY'
import json, os, re, statistics, sys
boards, all_kib, one_kib = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
walk_boards, tree_kib, tree_one_kib = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
words_bytes, board_instructions = int(sys.argv[7]), int(sys.argv[8])
calls_tool, load, shm = sys.argv[9], sys.argv[10], sys.argv[11]
# A board's instructions before the boards of a run shared their
# directories, system facts and environment listing, under `env -i`.
BEFORE_INSTRUCTIONS = 338_000
walk = {r["command"]: statistics.median(r["times"])
        for r in json.load(open("walk.json"))["results"]}
walk_share = max(walk["walked"] - walk["named"], 0.0) / walk["named"]
results = {r["command"]: r for r in json.load(open("times.json"))["results"]}
one = statistics.median(results["one run"]["times"])
separate = statistics.median(results["separate runs"]["times"])
ratio = one / separate
per_board_ms = walk["named"] * 1000 / walk_boards
added_per_board = ((tree_kib - tree_one_kib) * 1024 - words_bytes) / (walk_boards - 1)
ok = True


def verdict(met):
    global ok
    ok = ok and met
    return "met" if met else "not met"


print(f"{boards} boards in one run:      {one * 1000:8.1f} ms (median)")
print(f"{boards} separate runs:          {separate * 1000:8.1f} ms (median)")
print(f"one run / separate runs:   {ratio:8.2f}  target at most 0.50  {verdict(ratio <= 0.5)}")
print(f"peak memory, {boards} boards:   {all_kib:8d} KiB; one board {one_kib} KiB; target at "
      f"most {one_kib * 1.25:.0f} KiB  {verdict(all_kib <= one_kib * 1.25)}")
print(f"{walk_boards} boards walked (-r):  {walk['walked'] * 1000:8.1f} ms; named "
      f"{walk['named'] * 1000:.1f} ms")
print(f"walk / reporting:          {walk_share:8.3f}  target at most 0.10  "
      f"{verdict(walk_share <= 0.10)}")
print(f"wall time a board:         {per_board_ms:8.3f} ms ({walk_boards} boards named, one run)  "
      f"target at most 0.14 ms  {verdict(per_board_ms <= 0.14)}")
print(f"memory a board adds:       {added_per_board:8.0f} bytes beyond its word ({tree_kib} KiB "
      f"for {walk_boards} boards, {tree_one_kib} KiB for one, {words_bytes} bytes of words)  "
      f"target at most 64  {verdict(added_per_board <= 64)}")
if board_instructions >= 0:
    print(f"instructions a board:      {board_instructions:8,}  target at most "
          f"{BEFORE_INSTRUCTIONS // 2:,} (half of {BEFORE_INSTRUCTIONS:,})  "
          f"{verdict(board_instructions <= BEFORE_INSTRUCTIONS // 2)}")
else:
    print("instructions a board:      not counted (valgrind is not installed)")

# The program beside the floor, each case's runs of all rounds together.
print(f"{walk_boards} boards named, beside the floor (median of 6 runs in 3 alternating rounds):")
for case in ("disk-replacing", "disk-fresh", "tmpfs-replacing", "tmpfs-fresh"):
    if not os.path.exists(f"{case}-1.json"):
        print(f"  {case:16s} not measured (no /dev/shm to write to)")
        continue
    times = {"program": [], "floor": []}
    cpu = {"program": [], "floor": []}
    for round_file in (f"{case}-{n}.json" for n in (1, 2, 3)):
        for result in json.load(open(round_file))["results"]:
            times[result["command"]] += result["times"]
            cpu[result["command"]].append((result["user"], result["system"]))

    def per_board(seconds):
        return seconds * 1000 / walk_boards

    def cpu_text(who):
        user = statistics.mean(u for u, _ in cpu[who])
        system = statistics.mean(s for _, s in cpu[who])
        return f"user {per_board(user):.3f}, system {per_board(system):.3f}"

    program_ms = per_board(statistics.median(times["program"]))
    floor_ms = per_board(statistics.median(times["floor"]))
    print(f"  {case:16s} program {program_ms:6.3f} ms a board ({cpu_text('program')}), "
          f"floor {floor_ms:6.3f} ms ({cpu_text('floor')}), ratio {program_ms / floor_ms:5.2f}; "
          f"target at most 0.14 ms  {verdict(program_ms <= 0.14)}")


def calls_of(path):
    """The system calls in a strace -c (or perf trace -s) summary, by name."""
    counts = {}
    for line in open(path):
        fields = line.split()
        if len(fields) < 2 or not fields[1].isdigit() or not re.match(r"^[a-z_0-9]+$", fields[0]):
            continue
        if fields[0] != "total":
            counts[fields[0]] = counts.get(fields[0], 0) + int(fields[1])
    return counts


if calls_tool == "none":
    print("system calls a board:      not counted (neither strace nor perf trace is there)")
else:
    for who in ("program", "floor"):
        every = calls_of(f"calls-{who}-all.txt")
        one = calls_of(f"calls-{who}-one.txt")
        each = {name: (every.get(name, 0) - one.get(name, 0)) / (boards - 1)
                for name in set(every) | set(one)}
        shown = ", ".join(f"{name} {count:.2f}".rstrip("0").rstrip(".") for name, count in
                          sorted(each.items(), key=lambda item: (-item[1], item[0]))
                          if round(count, 2) != 0)
        print(f"system calls a board, {who + ':':8s} {sum(each.values()):5.1f} "
              f"({boards} boards against one, {calls_tool}): {shown}")
print(f"load average at the end:   {load}")
sys.exit(0 if ok else 1)
PY
