#!/usr/bin/env bash
# `cmake --install` puts the program, its manual page, licence, changelog and
# the JSON report's reference and schema under the usual prefix directories,
# and the installed program runs.
#   install_check.sh CMAKE BUILD_DIR WORK_PARENT
set -euo pipefail
cmake=$1
build_dir=$2
work_parent=$3

mkdir -p "$work_parent"
work=$(mktemp -d "$work_parent/install.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$cmake" --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  exit 1
}

status=0
installed=(bin/quillmark share/man/man1/quillmark.1.gz
  share/doc/quillmark/copyright share/doc/quillmark/changelog.gz
  share/doc/quillmark/report-json.md share/doc/quillmark/report.schema.json
  share/quillmark/report.schema.json share/doc/quillmark/quillmark-index.schema.json
  share/quillmark/quillmark-index.schema.json share/doc/quillmark/quillmark-check.schema.json
  share/quillmark/quillmark-check.schema.json share/doc/quillmark/report-example.json
  share/doc/quillmark/cp437.json)
for path in "${installed[@]}"; do
  if [[ ! -f $work/prefix/$path ]]; then
    echo "not installed: $path"
    status=1
  fi
done
if [[ -f $work/prefix/bin/quillmark && ! -x $work/prefix/bin/quillmark ]]; then
  echo "bin/quillmark is not executable"
  status=1
fi
((status == 0)) || {
  cat "$work/install.log"
  exit 1
}

# The manual names the reference and the schemas where this prefix holds them.
manual=$(gzip -dc "$work/prefix/share/man/man1/quillmark.1.gz")
manual=${manual//\\-/-}
for path in share/doc/quillmark/report-json.md share/quillmark/report.schema.json \
  share/quillmark/quillmark-index.schema.json; do
  if ! grep -qF -- "$work/prefix/$path" <<<"$manual"; then
    echo "the installed manual does not name $work/prefix/$path"
    status=1
  fi
done
if grep -qF /usr/share <<<"$manual"; then
  echo "the installed manual names /usr/share, which this prefix does not hold"
  status=1
fi
((status == 0)) || exit 1

# With no board at all the installed program must still start and stop with
# the code for a missing CONFIG.RA.
mkdir "$work/run" "$work/empty-board"
code=0
(cd "$work/run" && env -i RA="$work/empty-board" "$work/prefix/bin/quillmark" >"$work/run.log" 2>&1) ||
  code=$?
if ((code != 3)); then
  echo "installed quillmark on an empty board ended with $code, expected 3"
  cat "$work/run.log"
  exit 1
fi
echo "installed: ${installed[*]}"
