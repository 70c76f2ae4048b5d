#!/usr/bin/env bash
# Builds the libraries Dayloom links on Windows into PREFIX, cross-compiled for
# x86_64-w64-mingw32 (Debian's MinGW-w64 GCC, posix threads) from Debian's own
# source packages:
#   qtbase     shared release: Core, Gui, Widgets, Network, Test, the windows
#              platform plugin and the windowsvista style; moc/rcc/uic are
#              Debian's host tools of the same version
#   libsodium, yaml-cpp, libcurl (Schannel, HTTP(S) only), libarchive (zlib,
#   CNG) as DLLs; GoogleTest (gtest, gmock) as static libraries; zlib is
#   Debian's libz-mingw-w64-dev, copied in
#
#   scripts/windows/build-sdk.sh PREFIX    build into PREFIX (nothing to do
#                                          when PREFIX already holds this key)
#   scripts/windows/build-sdk.sh --key     print the key and build nothing
#
# Cache key: a hash of this script, the toolchain file and the patches, the
# versions of the source packages apt would fetch and of the cross compiler,
# its runtime headers, zlib, Wine's headers and the host Qt tools. It is written
# to PREFIX/.sdk-key last, so a run that stopped half way never counts as done.
# scripts/windows/sdk-path.sh keeps one SDK per key under the user's cache.
#
# Relocatable: everything is installed into PREFIX.partial and moved to PREFIX
# at the end, so each absolute path left behind would be wrong. The .pc files
# name their prefix as ${pcfiledir}/../.., curl-config finds its prefix from its
# own location, CMake files that kept an absolute path compute it from
# ${CMAKE_CURRENT_LIST_DIR}, qmake's .pri files use $$[QT_INSTALL_PREFIX],
# libtool's .la files and the qmake wrapper are removed, and the last step fails
# if any text file still names the build-time folder or a .pc file no longer
# resolves after the move. Qt finds its plugins relative to Qt6Core.dll.
# Copying or moving PREFIX elsewhere works.
#
# A run that fails keeps the finished libraries (PREFIX.partial) and the sources
# and build folders (PREFIX.work, about 2 GB), so the next run goes on where it
# stopped; both go away when the SDK is complete.
#
# Needs: root (or sudo) to add a deb-src entry for the machine's archive and to
# install the packages below where they are missing, about 30 CPU-minutes. DAYLOOM_SDK_JOBS=N
# builds with N jobs instead of one per core.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
toolchain=$root/cmake/windows/mingw-w64.cmake
patches=$here/patches
triple=x86_64-w64-mingw32
source_packages=(qt6-base libsodium yaml-cpp googletest curl libarchive)
# Packages whose files end up in the SDK or decide what the compiler makes.
tool_packages=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64 libz-mingw-w64-dev libz-mingw-w64 libwine-dev qt6-base-dev-tools)

usage() {
  echo "usage: $0 PREFIX | --key" >&2
  exit 2
}
[ $# -eq 1 ] || usage
case "$1" in -h | --help) usage ;; esac

# Nice the whole build once, children included.
if [ -z "${DAYLOOM_SDK_NICED:-}" ]; then
  export DAYLOOM_SDK_NICED=1
  exec nice -n 10 "$0" "$@"
fi

log() { echo "build-sdk: $*" >&2; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# What the Windows build needs beyond the Linux build's packages: the cross
# compilers, Wine, Debian's source tools. Installed here, not by the test
# command, which does not build for Windows.
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine64 wine libwine-dev dpkg-dev patch autoconf automake libtool bc)
missing=()
for p in "${windows_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# apt-get source needs a deb-src entry. Debian 12 images name only deb entries
# (deb822 in debian.sources); the source entries get a file of their own with
# the same URIs, suites, components and keys.
enable_deb_src() {
  if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx 'Sources'; then
    return 0
  fi
  local list=/etc/apt/sources.list.d/dayloom-deb-src.sources src
  log "adding deb-src entries ($list)"
  {
    for src in /etc/apt/sources.list.d/*.sources; do
      [ -f "$src" ] && [ "$src" != "$list" ] || continue
      # Each paragraph whose Types names deb, again with Types: deb-src.
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
           }' "$src"
    done
    # One-line entries of the older format, as one-line deb-src entries.
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' /etc/apt/sources.list |
        awk '{ print "Types: deb-src"; print "URIs: " $2; print "Suites: " $3;
               $1 = $2 = $3 = ""; sub(/^ +/, ""); print "Components: " $0; print "" }'
    fi
  } | as_root tee "$list" >/dev/null
  if ! grep -q '^Types: deb-src' "$list"; then
    as_root rm -f "$list"
    log "no deb entries found to mirror as deb-src"
    exit 1
  fi
  as_root apt-get update -qq
}

# The version apt-get source would fetch, from the .dsc name it would download.
source_version() {
  local dir
  dir=$(mktemp -d)
  (cd "$dir" && apt-get source --print-uris -qq "$1") |
    sed -n "s/^'[^']*' $1_\(.*\)\.dsc .*/\1/p" | head -n1
  rmdir "$dir"
}

compute_key() {
  {
    # By content, not by the name the script was started under.
    echo "build-sdk.sh $(sha256sum <"$here/build-sdk.sh" | cut -d' ' -f1)"
    echo "mingw-w64.cmake $(sha256sum <"$toolchain" | cut -d' ' -f1)"
    find "$patches" -type f -print0 | sort -z | xargs -0 -r sha256sum | sed "s|$patches/||"
    local p v
    for p in "${source_packages[@]}"; do
      v=$(source_version "$p")
      [ -n "$v" ] || { log "apt has no source for $p"; exit 1; }
      echo "source $p $v"
    done
    dpkg-query -W -f='${Package} ${Version}\n' "${tool_packages[@]}"
  } | sed "s|$root/||" | sha256sum | cut -c1-16
}

enable_deb_src
key=$(compute_key)
if [ "$1" = "--key" ]; then
  echo "$key"
  exit 0
fi

prefix=$(realpath -m "$1")
if [ -f "$prefix/.sdk-key" ] && [ "$(cat "$prefix/.sdk-key")" = "$key" ]; then
  log "$prefix is up to date (key $key); nothing to do"
  exit 0
fi

# The stage keeps a stamp per finished part, so a run after a failure resumes
# with the part that failed, in the build folder it left; a stage of another
# key starts over.
stage=$prefix.partial
work=$prefix.work
if [ ! -f "$stage/.stage-key" ] || [ "$(cat "$stage/.stage-key")" != "$key" ]; then
  rm -rf "$stage" "$work"
  mkdir -p "$stage"
  echo "$key" >"$stage/.stage-key"
fi
mkdir -p "$stage/.done" "$work"
chmod 755 "$work" # apt's download user writes into it
# No Mono or Gecko installers in the Wine prefix.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export PATH=$PATH:/usr/lib/wine # wine64 and wineserver live there on Debian
cleanup() {
  local rc=$?
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
  [ $rc -eq 0 ] || log "failed; $stage and $work stay, run again to go on from here"
}
trap cleanup EXIT

jobs=${DAYLOOM_SDK_JOBS:-$(nproc)} # fewer on a shared machine
log "building SDK $key into $prefix (jobs: $jobs, work: $work)"

cd "$work"
if [ ! -e "$work/.fetched" ]; then
  apt-get source -qq "${source_packages[@]}" >"$work/apt-source.log" 2>&1 ||
    { cat "$work/apt-source.log" >&2; exit 1; }
  touch "$work/.fetched"
fi
srcdir() { find "$work" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n1; }

# Configure checks that run a test program (try_run) run it under Wine; one
# server for the whole build saves Wine's start-up per check. The prefix is
# made first: the first Wine program starts Wine's background services, which
# would inherit the check's output pipe and keep CMake waiting for its end.
mkdir -p "$WINEPREFIX"
wineserver -p
wine64 wineboot --init </dev/null >/dev/null 2>&1

cmake_part() { # NAME SOURCE [OPTION...]
  local name=$1 src=$2
  shift 2
  cmake -S "$src" -B "$work/build/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DDAYLOOM_WINDOWS_SDK="$stage" \
    -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$work/build/$name" -j "$jobs"
  cmake --install "$work/build/$name"
}

part() { # NAME: runs build_NAME unless a stamp says it is done
  if [ -e "$stage/.done/$1" ]; then
    log "$1: already built"
    return 0
  fi
  log "$1: building"
  local start=$SECONDS
  "build_$1"
  touch "$stage/.done/$1"
  log "$1: done in $((SECONDS - start)) s"
}

# zlib: Debian's MinGW build, as a DLL shared by Qt, libcurl and libarchive.
build_zlib() {
  local sys=/usr/$triple
  mkdir -p "$stage/include" "$stage/lib/pkgconfig" "$stage/bin"
  cp "$sys/include/zlib.h" "$sys/include/zconf.h" "$stage/include/"
  cp "$sys/lib/libz.dll.a" "$stage/lib/"
  cp "$sys/lib/zlib1.dll" "$stage/bin/"
  local version
  version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$sys/include/zlib.h")
  cat >"$stage/lib/pkgconfig/zlib.pc" <<EOF
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: $version
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
}

build_qtbase() {
  local src
  src=$(srcdir qt6-base)
  # The +dfsg tarball drops src/3rdparty/wintab; Wine's LGPL headers declare
  # the same interface, with two helpers from Wine's own winnt.h.
  mkdir -p "$src/src/3rdparty/wintab"
  cp /usr/include/wine/wine/windows/pktdef.h "$src/src/3rdparty/wintab/"
  {
    cat "$patches/wintab-prelude.h"
    cat /usr/include/wine/wine/windows/wintab.h
    printf '\n/* Qt names the calling convention of the wintab32 entry points API. */\n'
    printf '#ifndef API\n#  define API WINAPI\n#endif\n'
  } >"$src/src/3rdparty/wintab/wintab.h"
  # Without OpenGL the windows plugin must not reach for the dynamic-GL
  # context or the DirectWrite font database (QtGui builds that one only with
  # Direct2D).
  local patch
  if [ ! -e "$src/.dayloom-patched" ]; then
    for patch in "$patches"/qtbase-*.patch; do
      patch -d "$src" -p1 --forward <"$patch"
    done
    touch "$src/.dayloom-patched"
  fi
  cmake_part qtbase "$src" \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_openssl=OFF -DFEATURE_zstd=OFF -DFEATURE_brotli=OFF \
    -DFEATURE_system_zlib=ON -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
}

build_libsodium() {
  local src
  src=$(srcdir libsodium)
  # autogen.sh would download config.guess/config.sub; autoreconf uses the
  # installed ones.
  (
    cd "$src"
    autoreconf -fi
    ./configure --host="$triple" --prefix="$stage" CC="$triple-gcc-posix" CFLAGS=-O2 \
      --enable-shared --disable-static --disable-ssp --disable-dependency-tracking
    make -j "$jobs"
    make install
  )
}

build_yamlcpp() {
  cmake_part yaml-cpp "$(srcdir yaml-cpp)" \
    -DYAML_BUILD_SHARED_LIBS=ON -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
    -DYAML_CPP_BUILD_CONTRIB=OFF
}

build_googletest() {
  # Static: test programs then need no extra DLLs beside them.
  cmake_part googletest "$(srcdir googletest)" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON
}

build_curl() {
  cmake_part curl "$(srcdir curl)" \
    -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
    -DHTTP_ONLY=ON -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON -DENABLE_UNIX_SOCKETS=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=ON \
    -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF \
    -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DCURL_USE_GSSAPI=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
}

build_libarchive() {
  # Without an emulator CMake 3.25 crashes on one of libarchive's try_run
  # checks; there is no POSIX regex library on Windows.
  cmake_part libarchive "$(srcdir libarchive)" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine -DPOSIX_REGEX_LIB=NONE \
    -DENABLE_ZLIB=ON -DENABLE_CNG=ON -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_NETTLE=OFF -DENABLE_LIBB2=OFF -DENABLE_LZ4=OFF -DENABLE_LZO=OFF -DENABLE_LZMA=OFF \
    -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF \
    -DENABLE_PCREPOSIX=OFF -DENABLE_LIBGCC=OFF -DENABLE_ICONV=OFF -DENABLE_XATTR=OFF \
    -DENABLE_ACL=OFF -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_TEST=OFF \
    -DENABLE_WERROR=OFF
}

part zlib
part qtbase
part libsodium
part yamlcpp
part googletest
part curl
part libarchive

# Absolute paths to the stage become paths relative to the file that keeps them.
relocate() {
  local f dir rel up
  find "$stage" -name '*.la' -delete
  # The SDK is for CMake. Qt's qmake and qtpaths wrappers read a qt.conf that
  # names the build machine's Qt relative to the build-time prefix, which no
  # relative path can keep right after a move.
  rm -f "$stage/bin/qmake" "$stage/bin/qtpaths" "$stage/bin/target_qt.conf"
  while IFS= read -r -d '' f; do
    dir=$(dirname "$f")
    rel=$(realpath -m --relative-to="$dir" "$stage")
    case "$f" in
      *.pc)
        grep -q '^prefix=' "$f" || sed -i "1i prefix=$stage" "$f"
        sed -i -e "/^prefix=/!s|$stage|\${prefix}|g" -e "s|^prefix=.*|prefix=\${pcfiledir}/$rel|" "$f"
        ;;
      */curl-config)
        sed -i -e "/^prefix=/!s|$stage|\${prefix}|g" \
          -e "s|^prefix=.*|prefix=\"\$(cd \"\$(dirname \"\$0\")/$rel\" \&\& pwd)\"|" "$f"
        ;;
      *.pri)
        # qmake's own name for the prefix.
        sed -i "s|$stage|\$\$[QT_INSTALL_PREFIX]|g" "$f"
        ;;
      *.cmake)
        # The folder the file sits in, counted up to the prefix.
        up='${CMAKE_CURRENT_LIST_DIR}'
        [ "$rel" = "." ] || up="$up/$rel"
        sed -i "s|$stage|\${_dayloom_sdk_prefix}|g" "$f"
        sed -i "1i get_filename_component(_dayloom_sdk_prefix \"$up\" ABSOLUTE) # relocatable SDK" "$f"
        ;;
    esac
  done < <(grep -rlIZ --exclude-dir=.done -F "$stage" "$stage" || true)
  local left
  left=$(grep -rlI --exclude-dir=.done -F "$stage" "$stage" || true)
  if [ -n "$left" ]; then
    log "these files still name $stage:"
    echo "$left" >&2
    exit 1
  fi
}
relocate

# Wine's server goes before its prefix does: without the folder no later
# "wineserver -k" can reach it.
wineserver -k 2>/dev/null || true
cd /
rm -rf "$stage/.done" "$stage/.stage-key" "$prefix" "$work"
mv "$stage" "$prefix"

# The moved SDK must still describe itself: every .pc file resolves to folders
# inside it, and so does curl-config.
check_moved() {
  local pc out
  for pc in "$prefix"/lib/pkgconfig/*.pc; do
    pc=$(basename "$pc" .pc)
    out=$(PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH= pkg-config --cflags --libs "$pc") ||
      { log "pkg-config cannot read $pc after the move"; exit 1; }
    case "$out" in *"$stage"*) log "$pc still points into $stage: $out"; exit 1 ;; esac
  done
  out=$("$prefix/bin/curl-config" --prefix)
  [ "$out" = "$prefix" ] || { log "curl-config does not find $prefix: $out"; exit 1; }
}
check_moved
echo "$key" >"$prefix/.sdk-key"
log "SDK $key ready in $prefix ($(du -sh "$prefix" | cut -f1))"
