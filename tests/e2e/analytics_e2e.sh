#!/bin/sh
# The analytics session across headless boots on one data folder, against the
# local event service: a new player's boot queues the install and session 1
# and posts nothing; the next boot records session 2, and a tap on the terms'
# accept button, a pause and a resume (session 3) bring install and sessions
# 1 to 3 to the service in that order; a third boot sends session 4 and no
# install.
# Usage: analytics_e2e.sh GAME_BINARY CONTENT_DIR LOCAL_EVENT_SERVICE
set -eu
. "$(dirname "$0")/local_service.sh"
game=$1
content=$2
service=$3
data=$(mktemp -d)
start_local_service "$service" "$data"

check() {
    python3 - "$data" "$1" <<'PY'
import json, os, sys
data, stage = sys.argv[1], sys.argv[2]
def received():
    path = os.path.join(data, "received.jsonl")
    if not os.path.exists(path):
        return []
    return [json.loads(line) for line in open(path, encoding="utf-8") if line.strip()]
def kinds(requests):
    out = []
    for r in requests:
        form = dict(r["form"])
        names = [name for name, _ in r["form"]]
        assert names[:3] == ["game", "os_name", "player_id"], names
        if "new_user_data" in form:
            assert names[3:] == ["new_user_data", "player_identifiers_data"], names
            out.append("install")
        elif "session_data" in form:
            out.append("session %d" % json.loads(form["session_data"])["session_id"])
        else:
            out.append(names[3])
    return out
save = json.load(open(os.path.join(data, "gameState.dat"), encoding="utf-8"))
if stage == "first":
    queue = json.load(open(os.path.join(data, "analytics", "requests.json"), encoding="utf-8"))
    entries = queue["unacknowledgedRequestParameters"]
    names = [list(e.keys()) for e in entries]
    assert names[:2] == [["new_user_data", "player_identifiers_data"], ["session_data"]], names
    assert json.loads(entries[1]["session_data"])["session_id"] == 1
    assert received() == [], received()
elif stage == "second":
    got = [k for k in kinds(received()) if k != "events"]
    assert got == ["install", "session 1", "session 2", "session 3"], got
    assert save["currentAnalyticsSessionID"] == 3, save["currentAnalyticsSessionID"]
elif stage == "third":
    got = [k for k in kinds(received()) if k != "events"]
    assert got == ["install", "session 1", "session 2", "session 3", "session 4"], got
    assert save["currentAnalyticsSessionID"] == 4, save["currentAnalyticsSessionID"]
PY
}

"$game" --headless --frames 90 --content-dir "$content" --data-dir "$data" 2>"$data/first.log" ||
    fail "the first boot failed" "$data/first.log"
check first || fail "the first boot's queue is not install then session 1, or something was posted" "$data/first.log"

# The accept button's centre on the 1170 x 2532 screen, after start-up; then
# a pause and a resume; then time for the queue to go out. The queue's waits
# are a second each on the run's frame clock, but an answer takes real time,
# and frames run on meanwhile (on a loaded machine a hundred or more of them
# for one answer): the runs give the queue many times what it needs.
cat >"$data/input.json" <<JSON
[{"frame": 150, "type": "tap", "x": 585, "y": 1691},
 {"frame": 170, "type": "pause"},
 {"frame": 190, "type": "resume"}]
JSON
"$game" --headless --frames 3000 --content-dir "$content" --data-dir "$data" --input "$data/input.json" \
    2>"$data/second.log" || fail "the second boot failed" "$data/second.log"
check second || fail "the service did not receive install and sessions 1 to 3 in order" "$data/second.log"

"$game" --headless --frames 900 --content-dir "$content" --data-dir "$data" 2>"$data/third.log" ||
    fail "the third boot failed" "$data/third.log"
check third || fail "the third boot did not send session 4 alone" "$data/third.log"
if grep -q '^\[error\]' "$data/first.log" "$data/second.log" "$data/third.log"; then
    grep '^\[error\]' "$data/first.log" "$data/second.log" "$data/third.log" >&2
    exit 1
fi
