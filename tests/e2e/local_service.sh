# Sourced by the end-to-end scripts that talk to the local event service.
# start_local_service SERVICE DATA starts the service program, which writes
# what it receives to DATA/received.jsonl, stops it and removes DATA when the
# script exits, and exports HALVORN_EVENT_SERVICE_URL for the game. fail
# MESSAGE LOG prints the message and the log, and exits.
start_local_service() {
    _service=$1
    _data=$2
    "$_service" --out "$_data/received.jsonl" >"$_data/port" &
    _service_pid=$!
    trap 'kill $_service_pid 2>/dev/null; rm -rf "$_data"' EXIT
    # A loaded machine can take a while to start the service.
    for _ in $(seq 1200); do [ -s "$_data/port" ] && break; sleep 0.05; done
    [ -s "$_data/port" ] || fail "the local event service did not start" /dev/null
    HALVORN_EVENT_SERVICE_URL="http://127.0.0.1:$(head -n1 "$_data/port")/events"
    export HALVORN_EVENT_SERVICE_URL
}

fail() {
    echo "$1" >&2
    [ -f "$2" ] && cat "$2" >&2
    exit 1
}
