# Prints the lintian overrides whose tags this lintian knows, so that no
# release's lintian reads an override for a tag it lacks as an alien tag.
# Usage: awk -v tags=FILE -f known-overrides.awk OVERRIDES, with FILE one tag a
# line (lintian-explain-tags --list-tags). A paragraph whose overrides all go
# takes its comment with it. An empty tag list, which means that no lintian
# answered, is an error.
BEGIN {
    while ((getline tag < tags) > 0)
        known[tag] = 1
    if (length(known) == 0) {
        print "known-overrides.awk: no lintian tags in " tags > "/dev/stderr"
        exit 1
    }
    RS = ""
    FS = "\n"
}
{
    kept = ""
    overrides = 0
    for (i = 1; i <= NF; i++) {
        line = $i
        if (line !~ /^[[:space:]]*#/) {
            # The tag, after an optional "package [type]:" prefix.
            tag = line
            sub(/^[[:space:]]*([^[:space:]:[]+( [^[:space:]:[]+)?: *)?/, "", tag)
            sub(/[[:space:]].*/, "", tag)
            if (!(tag in known))
                continue
            overrides++
        }
        kept = kept line "\n"
    }
    if (overrides)
        printf "%s%s", (printed++ ? "\n" : ""), kept
}
