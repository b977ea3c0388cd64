#!/usr/bin/env bash
# The program's outside surface: about ten seconds of real use under strace,
# on an X server of its own, with an empty home folder and runtime folder so
# that no cache already present can hide a write. The program may read what it
# likes (libraries, fonts, the X resources); it must create and write no file,
# start no other program, and open no socket but the display's and, as Qt's
# accessibility bridge does on every desktop, the session bus's.
# Usage: surface_test.sh PROGRAM
set -euo pipefail

program=${1:?usage: surface_test.sh PROGRAM}
. "$(dirname "$0")/lib.sh"
e2e_need strace:strace
[ -x "$program" ] || fail "no program at $program"

e2e_begin surface
dir=$E2E_DIR
display_socket="/tmp/.X11-unix/X${DISPLAY#:}"

e2e_step "start under strace"
home="$dir/home"
runtime="$dir/runtime" # made by e2e_begin, empty
mkdir "$home"
# Where e2e_start puts the session bus; nothing listens there. Without an
# address libdbus would try to start a bus of its own (dbus-launch).
session_bus="$runtime/bus"
# The program's output goes through a pipe, so that a write to a regular file
# in the trace is always one the program opened itself. The reader is ours,
# not strace's, which would otherwise wait for it.
mkfifo "$dir/output"
cat "$dir/output" >"$dir/app.log" &
cat_pid=$!
E2E_HELPER_PIDS=$cat_pid
# LeakSanitizer cannot work under ptrace; a sanitizer build's other tests
# look for leaks.
e2e_start -t 30 -o "$dir/output" \
    env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" HOME="$home" \
    strace -f -ff -yy -s 96 -o "$dir/trace" \
    -e trace=%file,%network,%process,write,writev,pwrite64,pwritev,pwritev2,ftruncate,memfd_create \
    "$program"
started=$SECONDS

e2e_step "ten seconds of use"
e2e_focus "$E2E_WIN"
# The hours field has the focus at start, its text selected.
xdotool type --delay 100 12
xdotool key --delay 100 Tab
xdotool type --delay 100 34
sleep 1
xdotool key alt+i
e2e_wait_window '^Informationen$'
sleep 2 # the clock ticks on behind the box
e2e_focus "$E2E_FOUND"
xdotool key Return
e2e_wait_no_window '^Informationen$'
e2e_focus "$E2E_WIN"
xdotool key alt+a
while [ $((SECONDS - started)) -lt 10 ]; do
    sleep 0.5
done

e2e_step "Alt+S ends the program with exit code 0"
e2e_quit_alt_s 10
wait "$cat_pid" || true
E2E_HELPER_PIDS=

e2e_step "what the trace shows"
shopt -s nullglob
traces=("$dir"/trace.*)
[ ${#traces[@]} -gt 0 ] || fail "strace wrote no trace"
# One line per system call, each prefixed with the thread it ran in.
for file in "${traces[@]}"; do
    sed "s|^|${file##*.} |" "$file"
done >"$dir/all.log"
grep -q "execve(\"$program\"" "$dir/all.log" || fail "the trace does not show the program starting"

offences=()
# offence WHAT LINES: records LINES (grep output, may be empty) under WHAT.
offence() {
    [ -n "$2" ] && offences+=("$1:"$'\n'"    ${2//$'\n'/$'\n'    }")
    return 0
}
offence "opened for writing" "$(grep -E '(open|openat|openat2|creat)\(' "$dir/all.log" |
    grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|creat\(' |
    grep -vE '\("/dev/null"|, "/dev/null"' || true)"
# Only what succeeded changed the file system; Qt's "make sure the runtime
# folder exists" is a mkdir that fails with EEXIST.
offence "changed the file system" "$(grep -E \
    '^[0-9]+ (mkdir|mkdirat|mknod|mknodat|link|linkat|symlink|symlinkat|rename|renameat|renameat2|unlink|unlinkat|rmdir|truncate|ftruncate|chmod|fchmodat|chown|fchownat|lchown|utimensat|futimesat|utimes|utime|setxattr|lsetxattr|removexattr)\(.*\) += 0$' \
    "$dir/all.log" | grep -v 'memfd:' || true)"
offence "started another program" "$(grep -E '^[0-9]+ execve' "$dir/all.log" |
    grep -vF "execve(\"$program\"" || true)"
offence "opened a socket other than a local one" "$(grep -E '^[0-9]+ socket\(' "$dir/all.log" |
    grep -vE 'socket\((AF_UNIX|AF_LOCAL),' || true)"
offence "connected elsewhere than to the display and the session bus" "$(
    grep -E '^[0-9]+ connect\(' "$dir/all.log" |
        grep -vF -e "sun_path=@\"$display_socket\"" -e "sun_path=\"$display_socket\"" \
            -e "sun_path=\"$session_bus\"" || true
)"
# A connected socket sends without an address; one with an address is a
# datagram to somewhere else (the system log, say).
offence "sent a datagram" "$(grep -E '^[0-9]+ (sendto|sendmsg|sendmmsg)\(.*sun_path=' \
    "$dir/all.log" || true)"
offence "listened for connections" "$(grep -E '^[0-9]+ (bind|listen|accept|accept4)\(' \
    "$dir/all.log" || true)"
# With -yy strace names each descriptor; a path is a file (sockets, pipes and
# event descriptors read "UNIX-STREAM:[...]", "pipe:[...]", "anon_inode:...").
offence "wrote to a file" "$(grep -E '^[0-9]+ (write|writev|pwrite64|pwritev|pwritev2)\([0-9]+</' \
    "$dir/all.log" | grep -vE '\([0-9]+</(dev/null|dev/pts/[0-9]+|dev/tty[0-9]*|memfd:[^>]*)>' ||
    true)"
leftovers=$(find "$home" "$runtime" -mindepth 1 2>/dev/null)
offence "left something in the empty home or runtime folder" "$leftovers"

if [ ${#offences[@]} -gt 0 ]; then
    printf '%s\n' "${offences[@]}" >&2
    fail "${#offences[@]} kind(s) of access outside the program's surface (trace in $dir/all.log)"
fi

# What was allowed, for the record.
echo "   $(grep -cE '^[0-9]+ (open|openat)\(' "$dir/all.log") opens, all read-only;" \
    "$(grep -cE '^[0-9]+ (write|writev)\(' "$dir/all.log") writes, none to a file"
grep -E '^[0-9]+ connect\(' "$dir/all.log" | sed -E 's/^[0-9]+ /   /' || true
grep -E '^[0-9]+ (memfd_create|mkdir)\(' "$dir/all.log" | sed -E 's/^[0-9]+ /   /' || true
e2e_pass "outside surface"
