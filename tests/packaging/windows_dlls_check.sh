#!/usr/bin/env bash
# Each Windows program imports only DLLs that come with Windows itself, so it
# runs from a bare copy without a MinGW runtime beside it.
#   windows_dlls_check.sh OBJDUMP PROGRAM...
set -euo pipefail
objdump=$1
shift

status=0
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if [[ -z $dlls ]]; then
    echo "$program: no imports found"
    status=1
  fi
  while read -r dll; do
    [[ -z $dll ]] && continue
    case ${dll,,} in
      kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll | advapi32.dll | ntdll.dll | \
        user32.dll | shell32.dll | bcrypt.dll) ;;
      *)
        echo "$program imports $dll, which Windows does not provide"
        status=1
        ;;
    esac
  done <<<"$dlls"
done
if ((status == 0)); then
  echo "system DLLs only: $*"
fi
exit "$status"
