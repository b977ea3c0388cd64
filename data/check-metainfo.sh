#!/usr/bin/env bash
# Validates the AppStream metadata with appstreamcli at its strictest (an
# info fails as well, a pedantic hint does not) and lets through only the two
# issues the metadata cannot mend on every release:
# - url-homepage-missing (appstream 1.0 and later): Quindelo has no homepage,
#   and none is made up;
# - unknown-tag developer (appstream before 0.16.4, such as Debian 12's
#   0.16.1): the developer element came later, and the developer_name tag
#   this version knows instead is refused as deprecated by appstream 1.0.
# Any other issue fails, and so does a failed run that names no issue.
#
# Usage: check-metainfo.sh validate FILE | validate-tree ROOT
set -euo pipefail

case "${1:-}:$#" in
    validate:2 | validate-tree:2) ;;
    *) echo "usage: $0 validate FILE | validate-tree ROOT" >&2; exit 2 ;;
esac

status=0
report=$(appstreamcli "$1" --no-net --strict "$2" 2>&1) || status=$?
echo "$report"
[ "$status" -eq 0 ] && exit 0

# validate-tree indents the issues under each file's name.
issues=$(grep -E '^ *[EWI]: ' <<<"$report" || true)
known='^ *(W: [^ ]+:~: url-homepage-missing|I: [^ ]+:[0-9]+: unknown-tag developer)$'
others=$(grep -Ev "$known" <<<"$issues" || true)
# Exit code 3 is appstreamcli's verdict on the metadata; others are errors.
if [ "$status" -eq 3 ] && [ -n "$issues" ] && [ -z "$others" ]; then
    echo "accepted: only the issues this metadata cannot mend"
    exit 0
fi
echo "FAIL: appstreamcli $1 ended with exit code $status${others:+; issues not let through:}" >&2
[ -z "$others" ] || echo "$others" >&2
exit 1
