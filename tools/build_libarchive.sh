#!/usr/bin/env bash
# Builds Debian's libarchive, static and read-only in use, for the program:
#   native  for the Linux program, with zlib, bzip2, xz and zstd: ZIP, LHA,
#           ISO 9660, tar (plain, gzip, bzip2, xz), 7z and cpio;
#   mingw   cross-built for the Windows program, with zlib alone: ZIP, LHA,
#           ISO 9660, tar, tar.gz, cpio and 7z's unpacked and deflated members.
# No crypto, XML, ACL, xattr or iconv library is linked: the program never
# decrypts a member (libarchive then says encryption is unsupported) and
# nettle's start-up code would run on every start. Debian's source package
# is fetched through apt with a deb-src entry made from the system's own
# package sources, for this build only (the system's own lists are not
# touched). The compression libraries are linked statically, as the
# program is.
#
#   tools/build_libarchive.sh native|mingw PREFIX
#       (gives PREFIX/lib/libarchive.a and PREFIX/include)
set -euo pipefail
if [[ $# -ne 2 || ($1 != native && $1 != mingw) ]]; then
  echo "usage: tools/build_libarchive.sh native|mingw PREFIX" >&2
  exit 2
fi
target=$1
prefix=$(realpath -m "$2")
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
for feature in OPENSSL NETTLE MBEDTLS LIBB2 LZ4 LZO LIBXML2 EXPAT PCREPOSIX PCRE2POSIX LibGCC CNG \
  TAR CPIO CAT UNZIP TEST ICONV ACL XATTR; do
  off+=(-DENABLE_"$feature"=OFF)
done
if [[ $target == mingw ]]; then
  off+=(-DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF)
  platform=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)
else
  # Each function and table in its own section, so that the program's link
  # keeps libarchive's code and tables in pages of their own.
  lib=/usr/lib/x86_64-linux-gnu
  platform=(-DCMAKE_C_FLAGS="-ffunction-sections -fdata-sections" -DCMAKE_POSITION_INDEPENDENT_CODE=ON
    -DZLIB_LIBRARY="$lib/libz.a" -DBZIP2_LIBRARY_RELEASE="$lib/libbz2.a" -DLIBLZMA_LIBRARY="$lib/liblzma.a"
    -DZSTD_LIBRARY="$lib/libzstd.a")
fi
cmake -S "$work/libarchive" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  "${platform[@]}" "${off[@]}" >"$work/configure.log" 2>&1 || { tail -n 30 "$work/configure.log" >&2; exit 1; }
ninja -C "$work/build" -j "${JOBS:-4}" archive_static >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log" >&2; exit 1; }
mkdir -p "$prefix/lib" "$prefix/include"
# The static library is libarchive_static.a for MinGW, libarchive.a natively.
library=$work/build/libarchive/libarchive_static.a
[[ -f $library ]] || library=$work/build/libarchive/libarchive.a
cp "$library" "$prefix/lib/libarchive.a"
cp "$work/libarchive/libarchive/archive.h" "$work/libarchive/libarchive/archive_entry.h" \
  "$prefix/include/"
grep -E '^#define HAVE_(ZLIB|BZLIB|LZMA|ZSTD)_H' "$work/build/config.h" >"$prefix/features.txt" || true
echo "libarchive ($target) in $prefix"
