#!/usr/bin/env bash
# CPack builds a Debian package with proper control fields; unpacked into a
# scratch root, its program reports on the sample board.
#   deb_check.sh CPACK BUILD_DIR VERSION SAMPLE_BOARD WORK_PARENT
set -euo pipefail
cpack=$1
build_dir=$2
version=$3
sample_board=$4
work_parent=$5

for tool in dpkg-deb dpkg; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

mkdir -p "$work_parent"
work=$(mktemp -d "$work_parent/deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

if ! "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  echo "cpack failed:"
  cat "$work/cpack.log"
  exit 1
fi
shopt -s nullglob
packages=("$work"/out/quillmark_*.deb)
if ((${#packages[@]} != 1)); then
  echo "expected one quillmark_*.deb, found ${#packages[@]}:"
  ls -l "$work/out"
  cat "$work/cpack.log"
  exit 1
fi
deb=${packages[0]}
echo "package: $(basename "$deb")"
dpkg-deb -I "$deb"

status=0
field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
  local name=$1 pattern=$2 value
  value=$(field "$name")
  if [[ ! $value =~ $pattern ]]; then
    echo "control field $name is '$value', expected to match '$pattern'"
    status=1
  fi
}
expect_field Package '^quillmark$'
expect_field Version "^${version//./\\.}$"
expect_field Architecture "^$(dpkg --print-architecture)$"
expect_field Maintainer '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$'
expect_field Section '^utils$'
expect_field Priority '^optional$'
expect_field Depends '(^|, )libc6( |,|$)'
expect_field Description '^[[:alnum:]].+'
if (($(field Description | wc -l) < 2)); then
  echo "the Description has no long text"
  status=1
fi

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/quillmark ./usr/share/man/man1/quillmark.1.gz; do
  if ! grep -qE " $path(\$| )" <<<"$contents"; then
    echo "the package does not hold $path"
    status=1
  fi
done
((status == 0)) || {
  printf '%s\n' "$contents"
  exit 1
}

dpkg -x "$deb" "$work/root"
mkdir "$work/run"
code=0
(cd "$work/run" && env -i RA="$sample_board" "$work/root/usr/bin/quillmark" >"$work/run.log" 2>&1) ||
  code=$?
if ((code != 0)); then
  echo "the packaged quillmark ended with $code on the sample board:"
  cat "$work/run.log"
  exit 1
fi
expected=$'\r\n RemoteAccess 1.0x Quillmark 1.00 \r\n'
if ! head -c "${#expected}" "$work/run/RACONFIG.TXT" | cmp -s - <(printf '%s' "$expected"); then
  echo "RACONFIG.TXT does not begin with the report header:"
  head -c 200 "$work/run/RACONFIG.TXT" | od -c | head
  exit 1
fi
echo "the packaged quillmark wrote $(wc -l <"$work/run/RACONFIG.TXT") report lines"
