#!/usr/bin/env bash
# Static checks over src/: clang-tidy with the root .clang-tidy, then cppcheck.
# Any finding of either fails the script.
#
#   tools/static_checks.sh [BUILD_DIR]     (default build/tidy)
#
# BUILD_DIR is configured here only to get compile_commands.json; nothing is
# built. CLANG_TIDY and CPPCHECK may name other binaries; JOBS sets the
# number of clang-tidy processes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${1:-build/tidy}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

find_tool() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then
      command -v "$name"
      return 0
    fi
  done
  return 1
}

clang_tidy=${CLANG_TIDY:-$(find_tool clang-tidy clang-tidy-19 clang-tidy-18 clang-tidy-17 \
  clang-tidy-16 clang-tidy-15 clang-tidy-14 || true)}
cppcheck=${CPPCHECK:-$(find_tool cppcheck || true)}
if [[ -z $clang_tidy || -z $cppcheck ]]; then
  echo "static checks need clang-tidy and cppcheck (apt-get install clang-tidy cppcheck)" >&2
  exit 2
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
configure=(cmake "$build_dir")
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
  configure=(cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DQUILLMARK_TESTS=OFF)
fi
# A second run configures again, which picks up source files added since.
if ! "${configure[@]}" >"$logs/configure.log" 2>&1; then
  cat "$logs/configure.log" >&2
  exit 2
fi

# The headers the build makes (the report's keys), which the sources include.
if ! cmake --build "$build_dir" --target quillmark_generated_headers >"$logs/generate.log" 2>&1; then
  cat "$logs/generate.log" >&2
  exit 2
fi

# Only what this build compiles: the Windows host needs the Windows headers.
mapfile -t sources < <(find src -name '*.cpp' | LC_ALL=C sort | while read -r source; do
  if grep -qF "$root/$source" "$build_dir/compile_commands.json"; then echo "$source"; fi
done)
if ((${#sources[@]} == 0)); then
  echo "no sources under src/" >&2
  exit 2
fi

failed=0

echo "clang-tidy ($("$clang_tidy" --version | grep -o 'version [0-9.]*')): ${#sources[@]} files"
export clang_tidy build_dir logs
# One log per file, printed in file order once all are done.
printf '%s\0' "${sources[@]}" | xargs -0 -P "$jobs" -n 1 bash -c '
  log="$logs/$(printf "%s" "$1" | tr / _).log"
  if ! "$clang_tidy" -p "$build_dir" --quiet --warnings-as-errors="*" "$1" >"$log" 2>&1; then
    echo "$1" >"$log.failed"
  fi' _ || true
# A finding in a header is reported once for every file that includes it:
# print each finding, with its notes, only the first time.
for source in "${sources[@]}"; do
  cat "$logs/$(printf '%s' "$source" | tr / _).log"
done | awk '
  / (warning|error): / { keep = !seen[$0]++; if (keep) findings++ }
  /^[0-9]+ (warning|error)s? .*(generated|as errors)\.?$/ { next }
  /^Suppressed [0-9]+ warnings/ || /^Use -header-filter/ { next }
  /^Error / { print; keep = 0; next }
  keep { print }
  END { if (findings) printf "clang-tidy: %d findings\n", findings }'
if compgen -G "$logs/*.failed" >/dev/null; then
  failed=1
  echo "clang-tidy: findings above"
else
  echo "clang-tidy: clean"
fi

echo "cppcheck ($("$cppcheck" --version)): src/"
if ! "$cppcheck" --enable=warning,performance,portability --error-exitcode=1 --inline-suppr \
  --std=c++20 --language=c++ -I src --quiet -j "$jobs" \
  --template='{file}:{line}:{column}: {severity}: {message} [{id}]' src/ 2>&1; then
  echo "cppcheck: findings above"
  failed=1
else
  echo "cppcheck: clean"
fi

# The forwarding host overrides every call of the host: one it missed would
# answer with the host's default instead of the wrapped host's answer.
wrapper=$(tr -s '\n ' ' ' <src/platform/host_wrapper.h)
mapfile -t host_calls < <(awk '/^class Host \{/ { inside = 1 } inside && /^};/ { inside = 0 }
  inside' src/platform/host.h | tr -s '\n ' ' ' | grep -oE 'virtual [^;{]*' |
  sed -E 's/^virtual ([^(]*[^A-Za-z_0-9(])?([A-Za-z_][A-Za-z_0-9]*) ?\(.*/\2/' | grep -v '^Host$' |
  sort -u)
missed=()
for call in "${host_calls[@]}"; do
  grep -qE "\b$call\(([^()]|\([^()]*\))*\)( const)? override" <<<"$wrapper" || missed+=("$call")
done
if ((${#host_calls[@]} == 0)); then
  echo "host wrapper: no calls found in class Host"
  failed=1
elif ((${#missed[@]})); then
  echo "host wrapper: src/platform/host_wrapper.h does not forward: ${missed[*]}"
  failed=1
else
  echo "host wrapper: forwards all ${#host_calls[@]} calls"
fi

if ((failed)); then
  echo "static checks failed in $root"
  exit 1
fi
echo "static checks passed"
