#!/usr/bin/env bash
# Renders the manual page as plain ASCII text with CR LF line ends, for the
# Windows ZIP.
#   manual_text.sh PAGE OUTPUT
set -euo pipefail
page=$1
output=$2
groff -man -Tascii -P-c "$page" | col -bx | sed 's/$/\r/' >"$output.tmp"
mv "$output.tmp" "$output"
