# Sourced by the end-to-end scripts: unexpected_errors GAME LOG... prints the
# error lines of the logs. A build made from sources that are not a git
# checkout has no build hash beside the game, and logs that it has none; that
# one line is expected there and nowhere else.
unexpected_errors() {
    _game=$1
    shift
    if [ -f "$(dirname "$_game")/resources/git.txt" ]; then
        grep -h '^\[error\]' "$@" || true
    else
        grep -h '^\[error\]' "$@" | grep -vxF '[error] Git hash cannot be found.' || true
    fi
}
