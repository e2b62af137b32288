#!/usr/bin/env bash
# Takes screenshots of the main screen on a virtual display with OpenGL
# (Mesa llvmpipe through xcb): wide and narrow, light and dark, English and
# Japanese, a running and a blinking row, the duration picker and its zero
# alert, a swipe and a drag in progress, odd names from stored data, the
# keyboard's focus, a name being edited, the offer to undo a removal, the
# program at 150 % and 200 %; the drawer with earlier lists, the export dialog
# with its QR code, the import choice, the text dialog, the update and delete
# prompts, the settings and every step of the tutorial.
#
#   scripts/screenshots.sh [folder]     (default: screenshots/)
#
# Every shot is taken twice: with OpenGL into the folder, then with Qt
# Quick's software renderer (RUDOZU_RENDERER=software) into its sub-folder
# "software"; the two sets should look the same. RUDOZU_RENDERER=software
# scripts/screenshots.sh takes the software set alone.
#
# The screens come from build/rudozu-screens, which starts the application as
# the program does and puts the list into a known state; one more shot is of
# the program itself. Mouse and keyboard go through xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-screenshots}")
mkdir -p "$out"

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target rudozu rudozu-screens

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, large enough for the widest window.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1400x1000x24 +extension GLX -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

export QT_QPA_PLATFORM=xcb
# The program would pick the software renderer on a display without a GPU.
export RUDOZU_RENDERER=${RUDOZU_RENDERER:-opengl}
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

declare -A at   # control -> "x y width height"

# start APPEARANCE LANGUAGE driver-arguments...
start() {
    local appearance=$1 language=$2
    shift 2
    local lang=en_US.UTF-8
    [ "$language" = ja ] && lang=ja_JP.UTF-8
    # Every start begins without saved lists.
    rm -rf "$XDG_CONFIG_HOME/rudozu"
    # The pointer waits outside the window, so that nothing shows as hovered.
    xdotool mousemove 1390 990
    coproc DRIVER {
        exec env RUDOZU_APPEARANCE="$appearance" LANG="$lang" LANGUAGE="$language" \
            LC_ALL="$lang" build/rudozu-screens "$@" 2>>"$work/driver.log"
    }
    places
}

# Reads the places of the controls up to "ready".
places() {
    at=()
    local name x y w h
    while read -r -t 20 name x y w h <&"${DRIVER[0]}"; do
        [ "$name" = ready ] && return 0
        at[$name]="$x $y $w $h"
    done
    echo "the screen driver did not answer; see $work/driver.log" >&2
    cat "$work/driver.log" >&2
    exit 1
}

# Asks the driver for the places again, after a dialog opened.
again() {
    echo places >&"${DRIVER[1]}"
    places
}

# Gives the driver's window the keyboard (there is no window manager).
keyboard() {
    local window
    window=$(xdotool search --onlyvisible --pid "$DRIVER_PID" | head -1)
    xdotool windowfocus --sync "$window"
}

stop() {
    exec {DRIVER[1]}>&-
    wait "$DRIVER_PID" 2>/dev/null || true
}

x() { read -r a _ <<<"${at[$1]}"; echo "$a"; }
y() { read -r _ a _ <<<"${at[$1]}"; echo "$a"; }
w() { read -r _ _ a _ <<<"${at[$1]}"; echo "$a"; }
h() { read -r _ _ _ a <<<"${at[$1]}"; echo "$a"; }

click() {
    xdotool mousemove "$(x "$1")" "$(y "$1")" click 1
    sleep 0.6
}

# Presses at (x, y) and moves by (dx, dy) in small steps, holding the button.
hold_and_move() {
    local x0=$1 y0=$2 dx=$3 dy=$4 steps=16
    xdotool mousemove "$x0" "$y0" mousedown 1
    sleep 0.1
    for i in $(seq 1 $steps); do
        xdotool mousemove "$((x0 + dx * i / steps))" "$((y0 + dy * i / steps))"
        sleep 0.03
    done
    sleep 0.5
}

# Keys go to the window with the keyboard focus; there is no window manager
# to give it one.
key() {
    local window
    window=$(xdotool search --onlyvisible --pid "$DRIVER_PID" 2>/dev/null | head -1)
    [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$1"
    sleep 0.8
}

# shot NAME WIDTH HEIGHT
shot() {
    import -window root -crop "$2x$3+0+0" +repage "$out/$1.png"
    echo "$out/$1.png"
}

wide=(--size 1000x760)
narrow=(--size 420x760)

for appearance in light dark; do
    for language in en ja; do
        start "$appearance" "$language" "${wide[@]}"
        shot "wide-$appearance-$language" 1000 760
        stop
        start "$appearance" "$language" "${narrow[@]}"
        shot "narrow-$appearance-$language" 420 760
        stop
    done
done

start light en "${wide[@]}" --run 1
shot running-light-en 1000 760
stop
start dark ja "${narrow[@]}" --run 1
shot running-dark-ja 420 760
stop

start light en "${wide[@]}" --blink
shot blinking-light-en 1000 760
stop
start dark en "${narrow[@]}" --blink
shot blinking-dark-en 420 760
stop

# The list's total and end time under its name, in the other layouts,
# languages and themes: running ("Ends ...") and waiting ("+ waiting").
start dark ja "${wide[@]}" --run 1
shot totals-running-dark-ja 1000 760
stop
start light en "${narrow[@]}" --run 1
shot totals-running-light-en 420 760
stop
start dark ja "${wide[@]}" --blink
shot totals-waiting-dark-ja 1000 760
stop
start light ja "${narrow[@]}" --blink
shot totals-waiting-light-ja 420 760
stop

start light en "${wide[@]}"
click display0
shot picker-light-en 1000 760
stop
start dark ja "${narrow[@]}"
click display0
shot picker-dark-ja 420 760
stop

# The first row has run out: its picker opens at 0:00 and refuses it.
start light en "${wide[@]}" --blink
click display0
again
click set
shot zero-alert-light-en 1000 760
stop
start dark ja "${narrow[@]}" --blink
click display0
again
click set
shot zero-alert-dark-ja 420 760
stop

# Half-way through a swipe to the right, and to the left.
start light en "${wide[@]}"
card_left=$(($(x card1) - $(w card1) / 2))
hold_and_move "$((card_left + 60))" "$(y name1)" "$(($(w card1) * 45 / 100))" 0
shot swipe-right-light-en 1000 760
xdotool mouseup 1
stop
start dark ja "${narrow[@]}"
card_right=$(($(x card1) + $(w card1) / 2))
hold_and_move "$((card_right - 30))" "$(y name1)" "$((-$(w card1) * 45 / 100))" 0
shot swipe-left-dark-ja 420 760
xdotool mouseup 1
stop

# The first row dragged by its handle past the second.
start light en "${wide[@]}"
hold_and_move "$(x handle0)" "$(y handle0)" 0 "$(($(h entry0) * 13 / 10))"
shot drag-light-en 1000 760
xdotool mouseup 1
stop
start dark ja "${narrow[@]}"
hold_and_move "$(x handle0)" "$(y handle0)" 0 "$(($(h entry0) * 13 / 10))"
shot drag-dark-ja 420 760
xdotool mouseup 1
stop

# The keyboard's focus: on the first row's play button (Tab from the page
# through the app bar and the row's name and time display), then on the
# duration picker's minute wheel.
start light en "${narrow[@]}"
keyboard
xdotool key --delay 100 Tab Tab Tab Tab Tab Tab Tab
sleep 0.4
shot focus-row-light-en 420 760
stop
start dark ja "${narrow[@]}"
keyboard
xdotool key --delay 100 Tab Tab Tab Tab Tab Tab Tab
sleep 0.4
shot focus-row-dark-ja 420 760
xdotool key --delay 100 shift+Tab Return
sleep 0.6
shot focus-wheel-dark-ja 420 760
stop

# A name being edited: the field's underline, cursor and selection in the
# theme's primary colour.
for appearance in light dark; do
    start "$appearance" en "${wide[@]}"
    click name0
    xdotool key --delay 80 shift+Left shift+Left
    sleep 0.3
    shot textfield-$appearance-en 1000 760
    stop
done

# A row removed with its delete button: the snackbar offers to undo.
start light en "${wide[@]}"
click delete1
xdotool mousemove 1390 990
sleep 0.3
shot undo-light-en 1000 760
stop
start dark ja "${narrow[@]}"
click delete1
xdotool mousemove 1390 990
sleep 0.3
shot undo-dark-ja 420 760
stop

# Names that only stored data can bring: very long, right-to-left, emoji,
# line breaks.
start light en "${wide[@]}" --odd-names
shot odd-names-light-en 1000 760
stop
start dark en "${narrow[@]}" --odd-names
shot odd-names-dark-en 420 760
stop

# The drawer and every dialog behind it.
for appearance in light dark; do
    for language in en ja; do
        tag="$appearance-$language"
        start "$appearance" "$language" "${wide[@]}" --history
        shot "drawer-wide-$tag" 1000 760
        key ctrl+e
        shot "export-wide-$tag" 1000 760
        # Copy, then the same list back as text: the update prompt.
        again
        click copy
        key Escape
        key ctrl+o
        shot "import-choice-wide-$tag" 1000 760
        again
        click fromText
        key ctrl+v
        shot "import-text-wide-$tag" 1000 760
        again
        click importButton
        shot "update-prompt-wide-$tag" 1000 760
        key Escape
        again
        click remove0
        shot "delete-prompt-wide-$tag" 1000 760
        key Escape
        key ctrl+comma
        shot "settings-wide-$tag" 1000 760
        key Escape
        stop

        start "$appearance" "$language" "${narrow[@]}" --history
        click menu
        shot "drawer-narrow-$tag" 420 760
        again
        click exportCmd
        shot "export-narrow-$tag" 420 760
        key Escape
        stop
    done
done

# Every step of the tutorial, as on the first run.
for appearance in light dark; do
    for language in en ja; do
        for layout in wide narrow; do
            if [ "$layout" = wide ]; then size=("${wide[@]}"); width=1000; else size=("${narrow[@]}"); width=420; fi
            start "$appearance" "$language" "${size[@]}" --tutorial
            # The first mark moves in after the saved list has loaded.
            sleep 1
            for step in 1 2 3 4 5; do
                shot "tutorial-$layout-$appearance-$language-$step" "$width" 760
                xdotool mousemove 200 300 click 1
                sleep 0.9
            done
            stop
        done
    done
done

# The program itself, as a user starts it, with its first row running.
RUDOZU_APPEARANCE=light LANG=en_US.UTF-8 LANGUAGE=en build/rudozu >"$work/program.log" 2>&1 &
program=$!
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
sleep 1.5
xdotool windowfocus --sync "$window" key space
sleep 1.2
import -window "$window" "$out/program-light-en.png"
echo "$out/program-light-en.png"
kill "$program"
wait "$program" 2>/dev/null || true

# The program at 150 % and 200 % on the whole display: the window, start
# button included, stays on the screen.
for scale in 1.5 2; do
    QT_SCALE_FACTOR=$scale RUDOZU_APPEARANCE=dark LANG=ja_JP.UTF-8 LANGUAGE=ja build/rudozu \
        >"$work/program.log" 2>&1 &
    program=$!
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    sleep 1.5
    import -window root "$out/scale-$scale-dark-ja.png"
    echo "$out/scale-$scale-dark-ja.png"
    kill "$program"
    wait "$program" 2>/dev/null || true
done

if [ "$RUDOZU_RENDERER" != software ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    RUDOZU_RENDERER=software "$0" "$out/software"
fi
