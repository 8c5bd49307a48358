#!/usr/bin/env bash
# The manual page renders without a single groff warning and has the
# ordinary sections of a command's page.
#   man_page_check.sh PAGE
set -euo pipefail
page=$1

if ! command -v groff >/dev/null 2>&1; then
  echo "SKIP: groff is not installed"
  exit 77
fi

status=0
for device in "" utf8 ascii; do
  args=(-man -ww -z)
  [[ -n $device ]] && args+=("-T$device")
  if ! messages=$(groff "${args[@]}" "$page" 2>&1) || [[ -n $messages ]]; then
    echo "groff ${args[*]} $page is not clean:"
    printf '%s\n' "$messages"
    status=1
  fi
done

for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT FILES "EXIT STATUS" NOTES EXAMPLES; do
  if ! grep -qxE "\.SH \"?$section\"?" "$page"; then
    echo "section missing: $section"
    status=1
  fi
done

if ((status == 0)); then
  echo "man page clean: $page"
fi
exit "$status"
