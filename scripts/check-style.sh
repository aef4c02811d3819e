#!/bin/bash
# House rules that a compiler does not check:
#  - the code follows .clang-format;
#  - only win/ folders, src/ui/ and src/platform/win/ include <windows.h>;
#  - no floor includes a higher one (cmake/Layers.cmake; the build checks it
#    too), and the check finds each upward include of its fixture;
#  - the floor table of docs/ARCHITECTURE.md is the one of cmake/Layers.cmake,
#    and the check finds each difference of its fixture.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
status=0

mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' | grep -v '^build/')
if ! clang-format --dry-run -Werror "${sources[@]}" 2>/tmp/velmo-format.$$; then
  echo "format: these files differ from .clang-format (run clang-format -i on them):"
  grep -o '^[^:]*:' /tmp/velmo-format.$$ | sort -u | sed 's/:$//; s/^/  /'
  status=1
fi
rm -f /tmp/velmo-format.$$

for f in "${sources[@]}"; do
  case "$f" in
    */win/*|src/ui/*|tools/*) continue ;;
  esac
  if grep -Eq '^\s*#\s*include\s*[<"](windows|winuser|winbase|objbase|shlobj|commctrl)\.h[>"]' "$f"; then
    echo "includes: $f includes a Windows header outside a win/ folder"
    status=1
  fi
done
if ! cmake -DVEL_LAYERS_ROOT="$root" -DVEL_LAYERS_DOC="$root/docs/ARCHITECTURE.md" -P cmake/Layers.cmake; then
  status=1
fi
# The fixture names exactly its four upward includes, not the allowed ones,
# and its file outside every floor.
layers=$(cmake -DVEL_LAYERS_ROOT="$root/tests/layers" -P cmake/Layers.cmake 2>&1)
if [ $? -eq 0 ] ||
  ! grep -q 'src/catalogue/ReachesUp.h (floor catalogue) includes "engine/EngineJob.h"' <<<"$layers" ||
  ! grep -q 'src/catalogue/ReachesUp.h (floor catalogue) includes "settings/SystemData.h"' <<<"$layers" ||
  ! grep -q 'src/settings/ReachesUp.h (floor settings) includes "catalogue/MediaItem.h"' <<<"$layers" ||
  ! grep -q 'src/ui/ReachesUp.h (floor ui) includes "app/win/MainFrame.h"' <<<"$layers" ||
  ! grep -q 'src/app/Stray.h is in no floor' <<<"$layers" ||
  [ "$(grep -c ' includes "' <<<"$layers")" -ne 4 ] ||
  [ "$(grep -c ' is in no floor' <<<"$layers")" -ne 1 ]; then
  echo "layers: the check does not name the fixture's upward includes (tests/layers):"
  echo "$layers"
  status=1
fi
# The floor table's check names each difference of its fixture.
floors=$(cmake -DVEL_LAYERS_ROOT="$root" -DVEL_LAYERS_DOC="$root/tests/layers/ARCHITECTURE.md" -P cmake/Layers.cmake 2>&1)
if [ $? -eq 0 ] ||
  ! grep -q 'velbase: the document says it links to (velcatalogue), the table to (velplatform)' <<<"$floors" ||
  ! grep -q 'velengine: the document says folder src/jobs/, the table src/engine/' <<<"$floors" ||
  ! grep -q 'velnothing is documented but is not in the floor table' <<<"$floors" ||
  ! grep -q 'velcatalogue (floor catalogue) is missing' <<<"$floors" ||
  grep -qE '^\s*velplatform\b' <<<"$floors"; then
  echo "layers: the floor table's check does not name the fixture's differences (tests/layers/ARCHITECTURE.md):"
  echo "$floors"
  status=1
fi
exit $status
