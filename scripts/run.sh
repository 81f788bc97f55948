#!/usr/bin/env bash
# The main job: recognise ink files with the default models. The recogniser
# tool does not exist yet; see README.md.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
echo "The engine does not recognise words yet: the recogniser tool arrives with the word recogniser." >&2
exit 1
