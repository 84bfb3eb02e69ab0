#!/bin/sh
# The boot scene's three queues run in order in a headless game driven by a
# scripted pause and resume: start-up first, then the background run, then
# the resume run, each with its Running and Finished lines in the log.
# Usage: lifecycle_e2e.sh GAME_BINARY [CONTENT_DIR]
set -eu
game=$1
here=$(cd "$(dirname "$0")" && pwd)
content=${2:-$here/../../content}
data=$(mktemp -d)
log=$data/game.log
trap 'rm -rf "$data"' EXIT

# The resume run ends once its pool-thread step has given its thread back,
# which takes real time while frames run on: the run leaves it plenty.
"$game" --headless --frames 1500 --content-dir "$content" --data-dir "$data" \
    --input "$here/lifecycle_pause_resume.json" 2>"$log"

expected='Queue StartupQueue run "startup": Running
Queue StartupQueue run "startup": Finished
Queue BackgroundQueue run "background": Running
Queue BackgroundQueue run "background": Finished
Queue ResumeQueue run "resume": Running
Queue ResumeQueue run "resume": Finished'
actual=$(sed -n 's/^\[info\] \(Queue .*\)$/\1/p' "$log")
if [ "$actual" != "$expected" ]; then
    echo "queue runs out of order or missing; log:" >&2
    cat "$log" >&2
    exit 1
fi
for line in 'Halvorn.Util.LifeCycleManager Backgrounding.' 'Halvorn.Util.LifeCycleManager Foregrounding.' \
    'Step FinalizeStartupStep of run "startup": Finished (thread 1)' \
    'Step FinalizeStartupStep of run "background": Finished (thread 1)' \
    'Step RecordSessionStep of run "resume": Finished (thread 1)' \
    'Step FinalizeStartupStep of run "resume": Finished (thread 1)'; do
    grep -qxF "[info] $line" "$log" || { echo "missing log line: $line" >&2; cat "$log" >&2; exit 1; }
done
. "$here/errors.sh"
errors=$(unexpected_errors "$game" "$log")
if [ -n "$errors" ]; then
    echo "unexpected error lines:" >&2
    echo "$errors" >&2
    exit 1
fi
echo "lifecycle e2e: ok"
