#!/usr/bin/env bash
# Makes doc/page.png, the README's picture of the page: the sample board's
# report as --html writes it, rendered by headless Chromium.
#
#   tools/page_screenshot.sh [BUILD_DIR]     (default build/release)
#
# BUILD_DIR must hold a built quillmark and the sample board (any preset's
# build, e.g. `cmake --workflow --preset release`). The page is made with a
# fixed moment and without the machine's environment, so the picture shows
# the board and nothing of the machine that made it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/release}
output=doc/page.png

chromium=
for name in chromium chromium-browser google-chrome; do
  if command -v "$name" >/dev/null 2>&1; then
    chromium=$(command -v "$name")
    break
  fi
done
if [[ -z $chromium ]]; then
  echo "page_screenshot.sh needs Chromium (apt-get install chromium)" >&2
  exit 2
fi
if [[ ! -x $build_dir/quillmark || ! -f $build_dir/sample-board/CONFIG.RA ]]; then
  echo "page_screenshot.sh: no quillmark and sample board in $build_dir: build it first" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$build_dir/sample-board" "$work/sample-board"
# Named by a relative path, so that the page's RA line shows no build path.
(cd "$work" && SOURCE_DATE_EPOCH=759456000 "$OLDPWD/$build_dir/quillmark" -q --html \
  --no-environment -o page.html sample-board)
"$chromium" --headless --no-sandbox --disable-gpu --no-first-run --hide-scrollbars \
  --user-data-dir="$work/profile" --window-size=900,1500 --screenshot="$work/page.png" \
  "file://$work/page.html" >/dev/null 2>&1
cp "$work/page.png" "$output"
echo "$output"
