#!/usr/bin/env bash
# CPack builds the Windows ZIP: one top-level folder holding the program,
# the README, the licence, the manual as CR LF text and the JSON report's
# reference and schema, and nothing else.
#   zip_check.sh CPACK BUILD_DIR VERSION WORK_PARENT EXPECTED_FILE...
set -euo pipefail
cpack=$1
build_dir=$2
version=$3
work_parent=$4
shift 4
expected=("$@")

mkdir -p "$work_parent"
work=$(mktemp -d "$work_parent/zip.XXXXXX")
trap 'rm -rf "$work"' EXIT

if ! "$cpack" -G ZIP --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  echo "cpack failed:"
  cat "$work/cpack.log"
  exit 1
fi
folder=quillmark-$version-win64
archive=$work/out/$folder.zip
if [[ ! -f $archive ]]; then
  echo "no $folder.zip; cpack wrote:"
  ls -l "$work/out"
  exit 1
fi
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$archive")

status=0
actual=$(cd "$work/unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf "$folder/%s\n" "${expected[@]}" | LC_ALL=C sort)
if [[ $actual != "$wanted" ]]; then
  echo "the ZIP holds:"
  printf '%s\n' "$actual"
  echo "instead of:"
  printf '%s\n' "$wanted"
  status=1
fi

manual=$work/unpacked/$folder/quillmark.txt
if [[ -f $manual ]]; then
  if ! grep -q $'^NAME\r$' "$manual"; then
    echo "quillmark.txt has no NAME line ending in CR LF"
    status=1
  fi
  if LC_ALL=C grep -q $'[^\r]$' "$manual" || LC_ALL=C grep -q $'[\b\x1b\t]' "$manual"; then
    echo "quillmark.txt has a line without CR LF, a backspace, an escape or a tab"
    status=1
  fi
fi

for text in README.md LICENSE.txt report-json.md report.schema.json quillmark-index.schema.json \
  quillmark-check.schema.json report-example.json cp437.json; do
  file=$work/unpacked/$folder/$text
  if [[ -f $file ]] && LC_ALL=C grep -q $'[^\r]$' "$file"; then
    echo "$text has a line without CR LF"
    status=1
  fi
done

if ((status == 0)); then
  echo "ZIP as expected: $folder.zip"
fi
exit "$status"
