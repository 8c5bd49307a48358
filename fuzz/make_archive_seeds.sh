#!/usr/bin/env bash
# Writes the archive fuzzer's seeds: the sample board in each format a
# packaged tool on this machine writes (a missing tool gives no seed).
#
#   fuzz/make_archive_seeds.sh BOARD_DIRECTORY SEED_DIRECTORY
set -euo pipefail
board=$(cd "$1" && pwd)
mkdir -p "$2"
seeds=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/deep"
cp -r "$board" "$work/tree/RA"
cp -r "$board" "$work/tree/deep/BBS"
cd "$work/tree"
have() { command -v "$1" >/dev/null 2>&1; }
if have zip; then zip -qr "$seeds/boards.zip" . && (cd RA && zip -q "$work/inner.zip" CONFIG.RA); fi
if have tar; then
  tar cf "$seeds/boards.tar" RA
  tar czf "$seeds/boards.tgz" RA deep
  if [[ -f $work/inner.zip ]]; then tar cf "$seeds/nested.tar" -C "$work" inner.zip; fi
fi
if have cpio; then find RA | cpio -o --quiet -H newc >"$seeds/boards.cpio"; fi
if have 7z; then 7z a -bso0 -bsp0 "$seeds/boards.7z" RA >/dev/null; fi
if have genisoimage; then genisoimage -quiet -R -o "$seeds/boards.iso" RA; fi
touch "$seeds/.made"
