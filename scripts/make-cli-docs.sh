#!/bin/bash
# Writes the shell texts of velmodex-cli kept in cli/shell/ (bash and zsh
# completion, the manual page) from the native tool's usage text; run it
# after a change to the command table. A unit test checks that they match.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="$root/build/native/cli/velmodex-cli"
[ -x "$tool" ] || bash "$root/scripts/build.sh" native >/dev/null
mkdir -p "$root/cli/shell"
"$tool" --generate bash >"$root/cli/shell/velmodex-cli.bash"
"$tool" --generate zsh >"$root/cli/shell/_velmodex-cli"
"$tool" --generate man >"$root/cli/shell/velmodex-cli.1"
echo "wrote cli/shell/velmodex-cli.bash, cli/shell/_velmodex-cli, cli/shell/velmodex-cli.1"
