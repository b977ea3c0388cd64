#!/usr/bin/env bash
# Prints a deb-src entry (deb822) for the Debian archive apt already uses:
# the URIs, suites and keyring of each enabled "deb" entry for the release's
# own suites with the main component, so that the sources come from the same
# mirror as the packages. Prints nothing when apt has no such entry.
#
# Usage: scripts/deb-src-entry.sh [APT_DIR [CODENAME]]
#   APT_DIR defaults to /etc/apt, CODENAME to VERSION_CODENAME of /etc/os-release.
set -euo pipefail
apt_dir=${1:-/etc/apt}
codename=${2:-$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release | tr -d '"')}
[ -n "$codename" ] || { echo "$0: no release codename" >&2; exit 2; }

files=()
for file in "$apt_dir/sources.list" "$apt_dir"/sources.list.d/*.list "$apt_dir"/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
done
[ ${#files[@]} -gt 0 ] || exit 0

# The release's suites: bookworm, bookworm-updates, bookworm-security, ...
awk -v codename="$codename" '
function ours(suite) { return suite == codename || index(suite, codename "-") == 1 }
function has(list, word,    n, i, w) {
    n = split(list, w, /[[:space:]]+/)
    for (i = 1; i <= n; i++) if (w[i] == word) return 1
    return 0
}
function emit(uris, suites, components, signed,    n, i, s, picked) {
    n = split(suites, s, /[[:space:]]+/)
    picked = ""
    for (i = 1; i <= n; i++) if (s[i] != "" && ours(s[i])) picked = picked (picked == "" ? "" : " ") s[i]
    if (picked == "" || !has(components, "main") || seen[uris "|" picked]++) return
    if (printed++) print ""
    print "Types: deb-src"
    print "URIs: " uris
    print "Suites: " picked
    print "Components: " components
    if (signed != "") print "Signed-By:" signed
}
# deb822: stanzas of "Field: value" with indented continuation lines.
function stanza_end() {
    if (nfields && has(tolower(f["types"]), "deb") && tolower(f["enabled"]) != "no")
        emit(f["uris"], f["suites"], f["components"], f["signed-by"])
    delete f
    nfields = 0
    field = ""
}
FNR == 1 { if (deb822) stanza_end(); deb822 = FILENAME ~ /\.sources$/ }
deb822 && /^[[:space:]]*#/ { next }
deb822 && /^[[:space:]]*$/ { stanza_end(); next }
deb822 && /^[[:space:]]/ { if (field != "") f[field] = f[field] "\n" $0; next }
deb822 {
    field = tolower(substr($0, 1, index($0, ":") - 1))
    value = substr($0, index($0, ":") + 1)
    # Only the keyring keeps its own spacing (it may be a key written out).
    if (field != "signed-by") { sub(/^[[:space:]]+/, "", value); sub(/[[:space:]]+$/, "", value) }
    f[field] = value
    nfields++
    next
}
# One-line form: deb [options] URI SUITE COMPONENT...
$1 == "deb" {
    signed = ""
    line = $0
    sub(/^deb[[:space:]]+/, "", line)
    if (substr(line, 1, 1) == "[") {
        options = substr(line, 2, index(line, "]") - 2)
        line = substr(line, index(line, "]") + 1)
        n = split(options, o, /[[:space:]]+/)
        for (i = 1; i <= n; i++) if (tolower(o[i]) ~ /^signed-by=/) signed = " " substr(o[i], 11)
    }
    n = split(line, w, /[[:space:]]+/)
    k = 0
    for (i = 1; i <= n; i++) if (w[i] != "") word[++k] = w[i]
    components = ""
    for (i = 3; i <= k; i++) components = components (i > 3 ? " " : "") word[i]
    if (k >= 3) emit(word[1], word[2], components, signed)
}
END { if (deb822) stanza_end() }
' "${files[@]}"
