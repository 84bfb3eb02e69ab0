#!/bin/sh
# Start-up and performance telemetry of a headless boot, against the local
# event service: a new player accepts the terms, plays on, pauses and comes
# back. The service receives "startup_duration" with "cold" and one
# "startup_step_duration" for each step class of the boot scene's start-up
# queue, and, at the pause, the session's frame-rate record and, with a
# battery level set by the input script, the session's battery drain.
# Usage: performance_e2e.sh GAME_BINARY CONTENT_DIR LOCAL_EVENT_SERVICE
set -eu
. "$(dirname "$0")/errors.sh"
. "$(dirname "$0")/local_service.sh"
game=$1
content=$2
service=$3
data=$(mktemp -d)
start_local_service "$service" "$data"

# The battery is known from the first frame (a desktop has none); the accept
# button's centre after start-up; ten seconds of play, a little battery gone,
# then a pause and a resume; then time for the queue to go out: its waits are
# a second each on the run's frame clock, but an answer takes real time while
# frames run on, so the run gives it many times what it needs.
cat >"$data/input.json" <<JSON
[{"frame": 0, "type": "battery", "level": 0.9},
 {"frame": 150, "type": "tap", "x": 585, "y": 1691},
 {"frame": 449, "type": "battery", "level": 0.85},
 {"frame": 450, "type": "pause"},
 {"frame": 470, "type": "resume"}]
JSON
"$game" --headless --frames 3000 --content-dir "$content" --data-dir "$data" --input "$data/input.json" \
    2>"$data/run.log" || fail "the boot failed" "$data/run.log"

python3 - "$data" "$content" <<'PY' || fail "the service did not receive the start-up and performance records" "$data/run.log"
import json, os, sys
data, content = sys.argv[1], sys.argv[2]
boot = json.load(open(os.path.join(content, "scenes", "Boot.json"), encoding="utf-8"))
queue = next(child for child in boot["children"] if child["name"] == "StartupQueue")
classes = [step["components"][0]["type"].split(".")[-1] for step in queue["children"]]
events = []
for line in open(os.path.join(data, "received.jsonl"), encoding="utf-8"):
    if not line.strip():
        continue
    form = dict(json.loads(line)["form"])
    if "events" in form:
        events += [e["event_data"] for e in json.loads(form["events"])]
def of(kind):
    return [e for e in events if e["type"] == kind]
totals = of("startup_duration")
assert [t["startup_type"] for t in totals] == ["cold"], totals
assert totals[0]["duration"] > 0, totals
steps = of("startup_step_duration")
names = [s["step_name"] for s in steps]
assert sorted(names) == sorted(set(classes)), (names, classes)
assert all(s["startup_type"] == "cold" and s["duration"] >= 0 for s in steps), steps
# The step records follow their total, in one batch.
assert events.index(totals[0]) < events.index(steps[0]), "steps before the total"
diagnostics = of("diagnostics")
assert diagnostics, "no frame-rate record"
last = diagnostics[-1]
assert last["scene"] == "supergame", last
# Sampled from a second after the start-up step to the pause (the terms
# menu was on top before the logger listened, so its closing changed nothing).
assert 12.0 < last["seconds_on_screen"] < 15.0, last
assert abs(last["avg_fps"] - 30) < 0.01, last
assert abs(last["battery_percentage_usage"] - 0.05) < 1e-4, last
battery = of("session_battery_usage")
assert len(battery) == 1, battery
assert abs(battery[0]["battery_percentage_usage"] - 0.05) < 1e-4, battery
assert 10.0 < battery[0]["session_duration_seconds"] < 15.1, battery
PY
errors=$(unexpected_errors "$game" "$data/run.log")
[ -z "$errors" ] || fail "unexpected error lines: $errors" /dev/null
