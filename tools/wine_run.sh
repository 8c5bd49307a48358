#!/usr/bin/env bash
# Runs a Windows program under wine: the emulator of the Windows build.
#
#   tools/wine_run.sh [--retry-unstarted] program.exe [arguments...]
#
# The wine prefix lives in the program's build tree (the directory holding
# CMakeCache.txt above it) unless WINEPREFIX is set. The prefix is made once,
# under a lock, so that parallel tests neither race to create it nor see
# wine's first-start messages on their standard error.
#
# With --retry-unstarted (for a program that marks its start, as the test
# program does) a run that ended before the program's first code ran is one
# wine failed to start: its cause is printed and it is run again, at most
# twice more. Every other failure is the program's own and is passed on.
set -euo pipefail

wine=${QUILLMARK_WINE:-/usr/lib/wine/wine64}
retry_unstarted=0
if [[ ${1:-} == --retry-unstarted ]]; then
  retry_unstarted=1
  shift
fi
if (($# == 0)); then
  echo "usage: $0 [--retry-unstarted] program.exe [arguments...]" >&2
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

if ((!retry_unstarted)); then
  exec "$wine" "$@"
fi

# The program makes this file first thing; the prefix's drive Z: is the root.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-wine.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
marker=$scratch/started
export QUILLMARK_STARTED_MARKER="Z:${marker//\//\\}"
status=0
for attempt in 1 2 3; do
  rm -f "$marker"
  started_at=$(date +%s%N)
  status=0
  # Wine's own words, when it has any, go to the test's output as ever.
  "$wine" "$@" || status=$?
  if ((status == 0)) || [[ -e $marker ]]; then
    exit "$status"
  fi
  took=$((($(date +%s%N) - started_at) / 1000000))
  echo "$0: wine did not start $(basename "$1") (attempt $attempt of 3): wine exited with" \
    "$status after $took ms, before the program's first code ran" >&2
done
exit "$status"
