#!/usr/bin/env bash
# Builds a release a student can download and the update that carries it:
#   scripts/release.sh --url URL --key SECRET_KEY_FILE [--serial N] [--expires YYYY-MM-DD] OUT_DIR
# Builds in Release (in build-release, or $DAYLOOM_RELEASE_BUILD_DIR) with URL
# as the update server and the public half of the key built in, and writes
# into OUT_DIR:
#   Dayloom-<version>-linux-x86_64.tar.gz  the program folder Dayloom/, with the
#                                         libraries and Qt plugins it loads
#   day.rar                                the same program files, without the student's files
#                                         and the folder's launcher
#   ver.txt                                day.rar's signed version file, serial N (default 1)
#   SHA256SUMS
# Upload day.rar first, then ver.txt. --version V builds the sources as
# version V (tests make a newer release of the same sources that way).
set -euo pipefail

usage() {
  echo "usage: scripts/release.sh --url URL --key SECRET_KEY_FILE [--serial N] [--expires YYYY-MM-DD] OUT_DIR" >&2
  exit 2
}
die() {
  echo "release.sh: $*" >&2
  exit 1
}

url= key= serial=1 expires= version= out=
while [[ $# -gt 0 ]]; do
  case $1 in
    --url) [[ $# -ge 2 ]] || usage; url=$2; shift 2 ;;
    --key) [[ $# -ge 2 ]] || usage; key=$2; shift 2 ;;
    --serial) [[ $# -ge 2 ]] || usage; serial=$2; shift 2 ;;
    --expires) [[ $# -ge 2 ]] || usage; expires=$2; shift 2 ;;
    --version) [[ $# -ge 2 ]] || usage; version=$2; shift 2 ;;
    -*) usage ;;
    *) [[ -z $out ]] || usage; out=$1; shift ;;
  esac
done
[[ -n $url && -n $key && -n $out ]] || usage
[[ $url =~ ^https?://[^/[:space:]]+$ ]] || die "the URL must be a scheme and a host, without a path: $url"
[[ $serial =~ ^[1-9][0-9]*$ ]] || die "the serial must be a whole number from 1 up: $serial"
[[ -z $expires || $expires =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || die "the expiry date must be YYYY-MM-DD: $expires"
[[ -f $key && -r $key ]] || die "cannot read the secret key file $key"
key=$(realpath "$key")
mkdir -p "$out"
out=$(realpath "$out")
# Never over an earlier release, and said before the build rather than after.
for name in day.rar ver.txt SHA256SUMS; do
  [[ ! -e $out/$name ]] || die "$out/$name exists already; give an empty folder"
done

cd "$(dirname "$0")/.."
build=${DAYLOOM_RELEASE_BUILD_DIR:-build-release}
if command -v ccache > /dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi

# The tool first: it gives the public key the programs are built with.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAYLOOM_BUNDLE=ON \
  -DDAYLOOM_BUILD_TESTS=OFF -DDAYLOOM_BUILD_BENCH=OFF -DDAYLOOM_BUILD_PREVIEWS=OFF -DDAYLOOM_BUILD_FUZZ=OFF \
  -DDAYLOOM_UPDATE_URL="$url" -DDAYLOOM_VERSION_OVERRIDE="$version" > /dev/null
cmake --build "$build" --target dayloom-release --parallel "$(nproc)"
tool=$build/tools/dayloom-release
pubkey=$("$tool" pubkey "$key")
cmake "$build" -DDAYLOOM_UPDATE_PUBKEY="$pubkey" > /dev/null
cmake --build "$build" --parallel "$(nproc)"
version=$(sed -n 's/^#define DAYLOOM_WIDGET_VERSION "\(.*\)"$/\1/p' "$build/generated/version.h")
[[ -n $version ]] || die "no version in $build/generated/version.h"

tarball=Dayloom-$version-linux-x86_64.tar.gz
[[ ! -e $out/$tarball ]] || die "$out/$tarball exists already; give an empty folder"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/Dayloom" --strip > /dev/null

# The update: the program files alone, signed and checked against the key
# the programs carry. The packer leaves out the student's files and the
# folder's launcher (the widget's to write: it names the folder it stands
# in, and an update must not put back one naming where this was built).
"$tool" pack "$stage/Dayloom" "$out/day.rar"
sign=("$tool" sign)
[[ -z $expires ]] || sign+=(--expires "$expires")
"${sign[@]}" "$key" "$version" "$serial" "$out/day.rar" > "$stage/ver.txt"
"$tool" verify "$pubkey" "$stage/ver.txt" "$out/day.rar" > /dev/null
mv "$stage/ver.txt" "$out/ver.txt"

# The download: the installed release's version file comes with it, so its
# serial keeps older releases out from the first start.
cp "$out/ver.txt" "$stage/Dayloom/release.txt"
# What this first install put there, so that the first update takes away
# the program files its release no longer has.
"$tool" manifest "$out/day.rar" > "$stage/Dayloom/.dayloom.manifest"
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner -czf "$out/$tarball" Dayloom
(cd "$out" && sha256sum "$tarball" day.rar ver.txt > SHA256SUMS)
echo "Dayloom $version, serial $serial:"
ls -l "$out"
