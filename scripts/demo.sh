#!/bin/bash
# The main job for now: builds velmodex-cli, writes a default settings file
# into a demo folder and shows it as the program reads it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" native
cmake -S "$root" -B "$root/build/demo" -DVEL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/demo" -j"$(nproc)" --target velmodex-cli >/dev/null
cli="$root/build/demo/cli/velmodex-cli"

demo="$root/build/demo-catalogue"
mkdir -p "$demo"
cd "$demo"
[ -f Velmodex.ini ] || "$cli" settings --defaults
echo "== $demo/Velmodex.ini"
"$cli" settings
