#!/usr/bin/env bash
# The manual page and the README tell the same story: the same exit codes in
# the same order, the same environment variables, and one note for every
# difference from the classic DOS behaviour that the README lists.
#   man_page_readme_check.sh PAGE README
set -euo pipefail
page=$1
readme=$2
status=0

# The lines of one part of the README titled "## Title" or "### Title", up
# to the next title of any level.
readme_part() {
  awk -v title="$1" '
    /^#+ / {
      if (inside) { exit }
      heading = $0
      sub(/^#+ /, "", heading)
      if (heading == title) { inside = 1; next }
    }
    inside { print }' "$readme"
}

# The lines of one ".SH TITLE" section of the page.
page_section() {
  awk -v title="$1" '
    { line = $0; gsub(/"/, "", line) }
    line == ".SH " title { inside = 1; next }
    inside && /^\.SH / { exit }
    inside { print }' "$page"
}

# README: the first cell of every row of the exit-code table.
readme_codes=$(readme_part "Exit codes" |
  awk -F'|' '$2 ~ /^ *[0-9]/ { cell = $2; gsub(/^ +| +$/, "", cell); print cell }')
# Page: the tag line after every .TP of EXIT STATUS, without its font macro.
page_codes=$(page_section "EXIT STATUS" |
  awk 'tag { sub(/^\.[A-Z]+ /, ""); gsub(/"/, ""); gsub(/ +/, " "); gsub(/ ,/, ","); print; tag = 0 }
       /^\.TP/ { tag = 1 }')

if [[ -z $readme_codes ]]; then
  echo "no exit codes found in $readme"
  status=1
elif [[ $readme_codes != "$page_codes" ]]; then
  echo "exit codes differ between $readme and $page"
  diff <(printf '%s\n' "$readme_codes") <(printf '%s\n' "$page_codes") || true
  status=1
fi

environment=$(page_section ENVIRONMENT)
for variable in RA RAOVR RATEMP TERM NO_COLOR; do
  if ! grep -qx "\.B $variable" <<<"$environment"; then
    echo "ENVIRONMENT does not describe $variable"
    status=1
  fi
done

readme_notes=$(readme_part "Differences from the classic DOS behaviour" | grep -c '^- ' || true)
page_notes=$(page_section NOTES | grep -c '^\.IP \\(bu' || true)
if ((readme_notes == 0)); then
  echo "no differences found in $readme"
  status=1
elif ((readme_notes != page_notes)); then
  echo "$readme lists $readme_notes differences from DOS, NOTES of $page lists $page_notes"
  status=1
fi

if ((status == 0)); then
  echo "man page in step with the README: $(wc -l <<<"$readme_codes") exit-code entries, $readme_notes notes"
fi
exit "$status"
