#!/usr/bin/env bash
# Runs a Windows program under wine: the emulator of the Windows build.
# The wine prefix lives in the program's build tree (the directory holding
# CMakeCache.txt above it) unless WINEPREFIX is set. The prefix is made once,
# under a lock, so that parallel tests neither race to create it nor see
# wine's first-start messages on their standard error.
set -euo pipefail

wine=${QUILLMARK_WINE:-/usr/lib/wine/wine64}
if (($# == 0)); then
  echo "usage: $0 program.exe [arguments...]" >&2
  exit 2
fi

if [[ -z ${WINEPREFIX:-} ]]; then
  build_tree=$(cd "$(dirname "$1")" && pwd)
  while [[ $build_tree != / && ! -f $build_tree/CMakeCache.txt ]]; do
    build_tree=$(dirname "$build_tree")
  done
  if [[ $build_tree == / ]]; then
    echo "$0: $1 is not in a build tree; set WINEPREFIX" >&2
    exit 2
  fi
  WINEPREFIX=$build_tree/wine-prefix
fi
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}

ready=$WINEPREFIX/.prefix-ready
if [[ ! -e $ready ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [[ ! -e $ready ]]; then
      "$wine" wineboot --init </dev/null >"$WINEPREFIX.log" 2>&1 ||
        { cat "$WINEPREFIX.log" >&2; exit 1; }
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

exec "$wine" "$@"
