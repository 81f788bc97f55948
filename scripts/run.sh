#!/usr/bin/env bash
# The main job: recognise ink files with the models of the default device
# folder (or SIRWAND_DEVICE), one line of text per file; see README.md.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
exec "$top/build/tools/sirwand-recognize" "$@"
