#!/bin/sh
# A board read from an archive against the same board read from its
# directory, whole runs: the wall time (hyperfine) and the instructions
# (callgrind) of the sample board as a directory, a ZIP, a gzip'd tar and
# an ISO image.
#
# Usage: bench/archives.sh [BUILD_DIR]   (a Release build; build/release by default)
#
# Prints the figures and each archive's ratio to the directory; exits 1 when
# a ZIP run takes more than 1.5 times the directory run's wall time.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
program=$build/quillmark
board=$build/sample-board
for tool in hyperfine valgrind zip tar genisoimage; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "archives.sh: $tool is needed (Debian packages: hyperfine, valgrind, zip, tar, genisoimage)" >&2
    exit 2
  fi
done
if [ ! -x "$program" ] || [ ! -f "$board/CONFIG.RA" ]; then
  echo "archives.sh: build $build first (cmake --workflow --preset release)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree"
cp -r "$board" "$work/tree/RA"
(cd "$work/tree" && zip -qr "$work/board.zip" RA && tar czf "$work/board.tgz" RA &&
  genisoimage -quiet -R -o "$work/board.iso" .)

instructions() {
  (cd "$work" && env -i valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$program" -q -o /dev/null "$1" 2>&1 >/dev/null | sed -n 's/.*Collected : //p')
}
seconds() {
  hyperfine -N -w 20 -r 200 --export-json "$work/t.json" "$program -q -o /dev/null $1" >/dev/null
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/t.json"
}

base_i=$(instructions "$work/tree/RA")
base_t=$(seconds "$work/tree/RA")
printf '%-10s %12s %8s %10s %8s\n' board instructions ratio "median ms" ratio
status=0
for place in directory:"$work/tree/RA" zip:"$work/board.zip" tgz:"$work/board.tgz" iso:"$work/board.iso"; do
  name=${place%%:*}
  path=${place#*:}
  i=$(instructions "$path")
  t=$(seconds "$path")
  python3 - "$name" "$i" "$base_i" "$t" "$base_t" <<'PY'
import sys
name, i, bi, t, bt = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
print(f"{name:<10} {i:12d} {i / bi:8.2f} {t * 1000:10.3f} {t / bt:8.2f}")
PY
  if [ "$name" = zip ] && ! python3 -c "import sys; sys.exit(0 if $t <= 1.5 * $base_t else 1)"; then
    status=1
  fi
done
exit $status
