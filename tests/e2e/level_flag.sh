# Sourced by the scripts that run the game with --level N. The flag boots the
# game, and on a fresh data folder that is a new player's boot: start-up
# shows the terms of service, and once they are accepted the level is entered
# through the meta game's switch. Headless runs are on the virtual clock and
# start-up takes a fixed number of frames (it is done by frame 5), so the
# frames below are the same on every run, however busy the machine:
#  - the terms' accept button is tapped at frame 20;
#  - the level then comes up 22 frames later than it did when the flag opened
#    the level scene on its own: a level's own timeline (the goals preview
#    closes 2.4 s after the scene's first frame) starts at about frame 23.
accept_terms_frame=20
level_shift=22
# The accept tap, as a line of an input script (a script of lines, not an
# array, so other lines can follow it).
accept_terms() {
    printf '{"frame": %s, "type": "tap", "x": 585, "y": 1691}\n' "$accept_terms_frame"
}
# A frame of the level's own timeline, counted in the run.
level_frame() {
    echo $(($1 + level_shift))
}
