#!/usr/bin/env bash
# Fails when a shell script of the repository does not pass shellcheck: every
# *.sh file and every file that starts with a bash shebang, with the files
# they source followed from their own folders.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(
    git ls-files --cached --others --exclude-standard | while read -r file; do
        [ -f "$file" ] || continue
        if [[ $file == *.sh ]] || head -n 1 "$file" | grep -Eq '^#!.*\b(ba)?sh\b'; then
            echo "$file"
        fi
    done
)
[ ${#files[@]} -eq 0 ] && exit 0
shellcheck --external-sources --source-path=SCRIPTDIR "${files[@]}"
