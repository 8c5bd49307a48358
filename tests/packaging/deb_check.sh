#!/usr/bin/env bash
# CPack builds, without a warning, a Debian package with proper control
# fields, the licence as its copyright file, a changelog of this version and
# a hardened program; lintian (when installed) finds nothing to say about it.
# Unpacked into a scratch root, its program reports on the sample board.
# FORTIFIED is 1 when the build checks its string and memory calls (the
# sanitizer builds check them their own way).
# The JSON report's reference and schema are the source's, the schema also
# under /usr/share/quillmark, and the manual names where they are.
#   deb_check.sh CPACK BUILD_DIR VERSION SAMPLE_BOARD WORK_PARENT LICENSE FORTIFIED DOC_DIR
set -euo pipefail
cpack=$1
build_dir=$2
version=$3
sample_board=$4
work_parent=$5
license=$6
fortified=$7
source_doc=$8

for tool in dpkg-deb dpkg readelf gzip; do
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
if grep -qi 'warning' "$work/cpack.log"; then
  echo "cpack warned:"
  cat "$work/cpack.log"
  exit 1
fi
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
expect_field Description '^[[:alnum:]].+'
if (($(field Description | wc -l) < 2)); then
  echo "the Description has no long text"
  status=1
fi

contents=$(dpkg-deb -c "$deb")
doc=./usr/share/doc/quillmark
data=./usr/share/quillmark
for path in ./usr/bin/quillmark ./usr/share/man/man1/quillmark.1.gz $doc/copyright $doc/changelog.gz \
  $doc/report-json.md $doc/report.schema.json $data/report.schema.json \
  $doc/quillmark-index.schema.json $data/quillmark-index.schema.json \
  $doc/quillmark-check.schema.json $data/quillmark-check.schema.json \
  $doc/report-example.json $doc/cp437.json; do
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
if ! cmp -s "$license" "$work/root/$doc/copyright"; then
  echo "$doc/copyright is not the licence $license"
  status=1
fi
if ! changelog=$(gzip -dc "$work/root/$doc/changelog.gz"); then
  echo "$doc/changelog.gz is not gzip data"
  status=1
elif [[ ${changelog%%$'\n'*} != "quillmark ($version) "* ]]; then
  echo "$doc/changelog.gz begins '${changelog%%$'\n'*}', not with version $version"
  status=1
fi

# Each row: the packaged file and the source file it must be.
same_files=(
  "$doc/report-json.md" "$source_doc/report-json.md"
  "$doc/report.schema.json" "$source_doc/report.schema.json"
  "$data/report.schema.json" "$source_doc/report.schema.json"
  "$data/quillmark-index.schema.json" "$source_doc/quillmark-index.schema.json"
  "$data/quillmark-check.schema.json" "$source_doc/quillmark-check.schema.json"
  "$doc/report-example.json" "$source_doc/report-example.json"
  "$doc/cp437.json" "$source_doc/cp437.json"
)
for ((i = 0; i < ${#same_files[@]}; i += 2)); do
  if ! cmp -s "$work/root/${same_files[i]}" "${same_files[i + 1]}"; then
    echo "${same_files[i]} is not ${same_files[i + 1]}"
    status=1
  fi
done
manual=$(gzip -dc "$work/root/usr/share/man/man1/quillmark.1.gz")
for path in /usr/share/doc/quillmark/report-json.md /usr/share/quillmark/report.schema.json; do
  if ! grep -qF -- "$path" <<<"${manual//\\/}"; then
    echo "the manual does not name $path"
    status=1
  fi
done

program=$work/root/usr/bin/quillmark
# A dynamically linked program needs the C library; the static one needs
# nothing.
if readelf -dW "$program" | grep -q NEEDED; then
  expect_field Depends '(^|, )libc6( |,|$)'
elif [[ -n $(field Depends) ]]; then
  echo "the static program's package depends on '$(field Depends)'"
  status=1
fi
# Each row: readelf's options, whether the pattern must be found (+) or not
# (-), the pattern, and what is wrong otherwise.
elf_checks=(
  -lW + 'GNU_RELRO' 'its relocations are not made read-only'
  -dW + 'BIND_NOW' 'its symbols are not bound at start'
  -SW - '\] \.comment ' 'it keeps the compiler version stamps (.comment)'
)
for ((i = 0; i < ${#elf_checks[@]}; i += 4)); do
  found=-
  grep -qE -- "${elf_checks[i + 2]}" <(readelf "${elf_checks[i]}" "$program") && found=+
  if [[ $found != "${elf_checks[i + 1]}" ]]; then
    echo "usr/bin/quillmark: ${elf_checks[i + 3]}"
    status=1
  fi
done

if command -v lintian >/dev/null 2>&1; then
  if ! findings=$(lintian --display-info --fail-on none "$deb" 2>"$work/lintian.err"); then
    echo "lintian failed:"
    cat "$work/lintian.err"
    exit 1
  fi
  unwanted=$(grep -E '^[EW]: |^I: .*(hardening-|binary-has-unneeded-section)' <<<"$findings" || true)
  if ((fortified == 0)); then
    unwanted=$(grep -v 'hardening-no-fortify-functions' <<<"$unwanted" || true)
  fi
  if [[ -n $unwanted ]]; then
    echo "lintian finds:"
    printf '%s\n' "$unwanted"
    status=1
  fi
else
  echo "lintian is not installed: its checks are left out"
fi
((status == 0)) || exit 1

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

# Its JSON report is valid against the schema the package installs.
if python3 -c 'import jsonschema' 2>/dev/null; then
  (cd "$work/run" && env -i RA="$sample_board" "$work/root/usr/bin/quillmark" --json >/dev/null 2>&1)
  if ! python3 - "$work/root/usr/share/quillmark/report.schema.json" "$work/run/RACONFIG.JSON" <<'PYTHON'
import json, sys, jsonschema
schema = json.load(open(sys.argv[1]))
errors = list(jsonschema.Draft202012Validator(schema).iter_errors(json.load(open(sys.argv[2]))))
for error in errors[:5]:
    print(f"{list(error.path)}: {error.message[:200]}")
sys.exit(1 if errors else 0)
PYTHON
  then
    echo "RACONFIG.JSON is not valid against the packaged schema"
    exit 1
  fi
  echo "the packaged quillmark's JSON report is valid against the packaged schema"
else
  echo "python3 with jsonschema is not installed: the JSON report is not validated"
fi
