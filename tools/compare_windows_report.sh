#!/usr/bin/env bash
# Runs the Linux build and the Windows build (under wine) on the same board
# and compares their reports byte for byte, up to the environment section
# (which lists each machine's own variables) and without the RA line and the
# time stamps. Also compares exit codes, screen lines and the stop line on
# standard error of the runs that stop early: a missing, a short and an
# unreadable CONFIG.RA. The stop line is compared up to the directory of the
# file it names and, where it quotes the system, the system's own words.
#   compare_windows_report.sh LINUX_PROGRAM WINDOWS_PROGRAM BOARD_DIRECTORY
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
board=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT

# Runs one program on BOARD into DIR; leaves out.txt, err.txt, RACONFIG.TXT
# and rc.
run() {
  local kind=$1 dir=$2 board_dir=$3
  mkdir -p "$dir"
  if [[ $kind == linux ]]; then
    (cd "$dir" && { env -i RA="$board_dir" "$linux" >out.txt 2>err.txt && echo 0 || echo $?; } >rc)
  else
    (cd "$dir" && { env -i PATH=/usr/bin:/bin HOME="$HOME" RA="Z:${board_dir//\//\\}" \
      "$here/wine_run.sh" "$windows" >out.txt 2>err.txt && echo 0 || echo $?; } >rc)
  fi
}

# The report or screen text without what differs by machine or by time.
comparable() {
  sed -e '/ENVIRONMENT & SYSTEM SETTINGS/,$d' -e '/RA Environment Variable :/d' \
    -e '/Processing Started At /d' -e '/Processing Completed At /d' "$1"
}

# The stop line with the file's name alone, in upper case, and the system's
# words (which differ between the systems) left out.
stop_line() {
  sed -E -e 's#^(quillmark: )(.*[/\\])?([^/\\:]+): #\1\U\3\E: #' \
    -e '/^quillmark: [^:]+: file is shorter than its records /!s#^(quillmark: [^:]+): .*#\1: (the system'"'"'s words)#' "$1"
}

status=0
compare_case() {
  local name=$1 board_dir=$2
  run linux "$work/$name/linux" "$board_dir"
  run windows "$work/$name/windows" "$board_dir"
  local what shape same=1
  for what in rc out.txt RACONFIG.TXT err.txt; do
    shape=comparable
    if [[ $what == err.txt ]]; then
      shape=stop_line
    fi
    if ! diff <($shape "$work/$name/linux/$what") <($shape "$work/$name/windows/$what") \
      >"$work/$name.$what.diff"; then
      echo "$name: $what differs"
      cat "$work/$name.$what.diff"
      status=1
      same=0
    fi
  done
  if ((same)); then
    echo "$name: exit $(cat "$work/$name/linux/rc") on both, same screen lines, stop line and report"
    sed 's/^/    /' "$work/$name/linux/err.txt" "$work/$name/windows/err.txt"
  fi
}

compare_case complete "$board"
mkdir -p "$work/boards/missing"
compare_case missing "$work/boards/missing"
cp -r "$board" "$work/boards/short"
truncate -s 3185 "$work/boards/short/CONFIG.RA"
compare_case short "$work/boards/short"
# A directory in place of the file: unreadable for anyone, root too.
cp -r "$board" "$work/boards/unreadable"
rm "$work/boards/unreadable/CONFIG.RA"
mkdir "$work/boards/unreadable/CONFIG.RA"
compare_case unreadable "$work/boards/unreadable"
exit "$status"
