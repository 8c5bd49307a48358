#!/usr/bin/env bash
# Cross-builds Debian's libarchive for MinGW-w64 with zlib, for the Windows
# program: ZIP, LHA, ISO 9660, tar, tar.gz, cpio and 7z's unpacked and
# deflated members. Debian's source package is fetched through apt with a
# deb-src entry made from the system's own package sources, for this build
# only (the system's own lists are not touched).
# zlib is linked statically, as the program is.
#
#   tools/mingw_libarchive.sh PREFIX    (gives PREFIX/lib/libarchive.a and PREFIX/include)
set -euo pipefail
if [[ $# -ne 1 ]]; then
  echo "usage: tools/mingw_libarchive.sh PREFIX" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
if [[ -f $prefix/lib/libarchive.a && -f $prefix/include/archive.h ]]; then
  exit 0
fi
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/source"
for sources in /etc/apt/sources.list.d/*.sources; do
  [[ -f $sources ]] && sed 's/^Types: deb$/Types: deb-src/' "$sources" >"$work/parts/$(basename "$sources")"
done
if [[ -f /etc/apt/sources.list ]]; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/sources.list"
else
  : >"$work/sources.list"
fi
apt_options=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
  -o Dir::State::Lists="$work/lists" -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update -qq
(cd "$work/source" && apt-get "${apt_options[@]}" source --download-only -qq libarchive >/dev/null)
dpkg-source -x --no-check "$work"/source/libarchive_*.dsc "$work/libarchive" >/dev/null
off=()
for feature in OPENSSL NETTLE MBEDTLS LIBB2 LZ4 LZO LZMA ZSTD BZip2 LIBXML2 EXPAT PCREPOSIX \
  PCRE2POSIX LibGCC CNG TAR CPIO CAT TEST ICONV ACL XATTR; do
  off+=(-DENABLE_"$feature"=OFF)
done
cmake -S "$work/libarchive" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DBUILD_SHARED_LIBS=OFF \
  -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
  "${off[@]}" >"$work/configure.log" 2>&1 || { tail -n 30 "$work/configure.log" >&2; exit 1; }
ninja -C "$work/build" -j "${JOBS:-4}" archive_static >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log" >&2; exit 1; }
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/build/libarchive/libarchive_static.a" "$prefix/lib/libarchive.a"
cp "$work/libarchive/libarchive/archive.h" "$work/libarchive/libarchive/archive_entry.h" \
  "$prefix/include/"
echo "libarchive for MinGW-w64 in $prefix"
