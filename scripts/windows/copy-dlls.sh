#!/usr/bin/env bash
# Copies the DLLs the given Windows programs and plugins load, and the DLLs
# those load in turn, into DEST: from the SDK's bin/ and the MinGW-w64 runtime
# (libstdc++, libgcc_s, libwinpthread). DLLs found in neither are Windows' own.
#
#   scripts/windows/copy-dlls.sh SDK DEST FILE.exe|FILE.dll...
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 SDK DEST FILE..." >&2; exit 2; }
sdk=$1 dest=$2
shift 2
triple=x86_64-w64-mingw32
search=("$sdk/bin" "$(dirname "$("$triple-gcc-posix" -print-libgcc-file-name)")" "/usr/$triple/lib")

mkdir -p "$dest"
declare -A seen=()
queue=("$@")
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -z "${seen[$key]:-}" ] || continue
    seen[$key]=1
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$dest/"
        queue+=("$dest/$dll")
        break
      fi
    done
  done < <("$triple-objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
