#!/usr/bin/env bash
# libarchive cross-built for the Windows program (see tools/build_libarchive.sh).
#   tools/mingw_libarchive.sh PREFIX
exec "$(dirname "$0")/build_libarchive.sh" mingw "$@"
