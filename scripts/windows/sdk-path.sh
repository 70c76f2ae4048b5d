#!/usr/bin/env bash
# Prints the folder of the Windows SDK that fits this checkout and this machine,
# building it first when the cache does not have it yet:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/dayloom/windows-sdk/<key>
# (the key is build-sdk.sh's: its hash and the package versions). Only the
# path goes to standard output; the build's output goes to standard error.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
key=$("$here/build-sdk.sh" --key)
sdk=${XDG_CACHE_HOME:-$HOME/.cache}/dayloom/windows-sdk/$key
if [ ! -f "$sdk/.sdk-key" ] || [ "$(cat "$sdk/.sdk-key")" != "$key" ]; then
  "$here/build-sdk.sh" "$sdk" >&2
fi
echo "$sdk"
