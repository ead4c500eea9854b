# Sourced by the test scripts. start_xvfb starts a private Xvfb for the tests labelled x11
# and exports DISPLAY, and LUMADOCK_FRAMEBUFFER: the file in which the server keeps its
# screen, what a monitor would show (an XWD file; the pointer is not drawn into it).
# start_window_manager runs openbox on it and start_compositor a compositing manager
# (picom); start_desktop makes one of the desktops the tests run on. Whatever they started
# is stopped when the calling script exits (stop_x_servers, which a script with an exit
# trap of its own calls from it).
#
# The server takes a display number that is free (the server picks it), or only the
# number in LUMADOCK_XVFB_DISPLAY when set (for machines where display numbers are
# handed out). The screen is 1920x1080 unless a size such as 1280x720 is given.
# usage: start_xvfb [SIZE] [own-session]   With own-session the server runs in a session
# of its own, so that a Ctrl-C on the terminal does not end it before the script that
# started it stops it (for scripts without job control, where it keeps its process id).
x_server_pids=()
x_server_dirs=()

# Stops what was started here, the last started first, and waits for each, so that a
# display number is free again at once; then removes the framebuffer folders. A server
# ended by the signal reports it as its status, which fails nothing in a script that
# stops on errors.
stop_x_servers() {
  local i killer
  for ((i = ${#x_server_pids[@]} - 1; i >= 0; i--)); do
    # A manager a test held still (SIGSTOP) takes the signal once it goes on; one that
    # does not end on it within a few seconds (fluxbox, now and then) is killed.
    if kill "${x_server_pids[i]}" 2>/dev/null && kill -CONT "${x_server_pids[i]}" 2>/dev/null; then
      (sleep 5 && kill -KILL "${x_server_pids[i]}" 2>/dev/null) >/dev/null 2>&1 &
      killer=$!
      wait "${x_server_pids[i]}" 2>/dev/null || true
      kill "$killer" 2>/dev/null || true
      wait "$killer" 2>/dev/null || true
    fi
  done
  x_server_pids=()
  for i in "${x_server_dirs[@]}"; do
    rm -rf "$i"
  done
  x_server_dirs=()
  return 0
}

# wait_until SECONDS COMMAND...: runs the command every 50 ms until it succeeds (0) or the
# time is up (1), however long the command itself takes on a loaded machine.
# How long a server or a window manager is given to start: on a machine loaded several times
# over, a server compiling its keymap can take half a minute.
x_start_s=120
wait_until() {
  local end=$((SECONDS + $1))
  shift
  until "$@" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# Whether the server launch_x_server started has written its display number into its file
# (sets number; a whole line: the number and its end are written apart), or has ended.
display_number_written() {
  number=$(sed -n '/^[0-9][0-9]*$/p' "$file")
  [ -n "$number" ] || ! kill -0 "$pid"
}

# launch_x_server LAUNCHER-WORD SERVER ARGS...: starts an X server that picks a free display
# number (or takes LUMADOCK_XVFB_DISPLAY) and waits until a client of its own gets an
# answer; sets x_display to ":N" and records the server's process id. LAUNCHER-WORD is
# setsid or "-".
launch_x_server() {
  local launcher=() file log pid number=""
  [ "$1" = setsid ] && launcher=(setsid)
  shift
  file=$(mktemp "${TMPDIR:-/tmp}/lumadock-xdisplay.XXXXXX")
  log=$(mktemp "${TMPDIR:-/tmp}/lumadock-xlog.XXXXXX")
  if [ -n "${LUMADOCK_XVFB_DISPLAY:-}" ]; then
    "${launcher[@]}" "$@" ":$LUMADOCK_XVFB_DISPLAY" >/dev/null 2>"$log" &
    pid=$!
    number=$LUMADOCK_XVFB_DISPLAY
  else
    # The server picks a free number and writes it once it is set up: no two servers
    # started at once can take the same.
    "${launcher[@]}" "$@" -displayfd 3 3>"$file" >/dev/null 2>"$log" &
    pid=$!
    wait_until "$x_start_s" display_number_written || true
  fi
  rm -f "$file"
  # Started once a client of its own gets an answer.
  local why
  if [ -z "$number" ]; then
    why="it named no display within $x_start_s s"
  elif ! wait_until "$x_start_s" env DISPLAY=":$number" xwininfo -root >/dev/null; then
    why="display :$number gave no answer within $x_start_s s"
  elif ! kill -0 "$pid" 2>/dev/null; then
    why="it ended"
  else
    rm -f "$log"
    x_server_pids+=("$pid")
    x_display=":$number"
    return 0
  fi
  kill -0 "$pid" 2>/dev/null || why="it ended"
  kill "$pid" 2>/dev/null
  # Without the lines of its search for a free display number, which pass over those taken.
  echo "launch_x_server: could not start $1 ($why): $(grep -v -e 'server already running' \
    -e 'CreateListener' "$log" | tail -c 500)" >&2
  rm -f "$log"
  return 1
}

start_xvfb() {
  local size=${1:-1920x1080}
  local launcher=-
  [ "${2:-}" = own-session ] && launcher=setsid
  trap stop_x_servers EXIT
  local screen
  screen=$(mktemp -d "${TMPDIR:-/tmp}/lumadock-screen.XXXXXX")
  x_server_dirs+=("$screen")
  # -noreset: the server keeps its state when its last client goes, as between the check
  # that it answers and the start of its window manager.
  launch_x_server "$launcher" Xvfb -screen 0 "${size}x24" -fbdir "$screen" -nocursor -noreset \
    -nolisten tcp -ac +extension Composite +extension RENDER || return 1
  export DISPLAY=$x_display
  export LUMADOCK_FRAMEBUFFER="$screen/Xvfb_screen0"
}

# start_monitors FRAMEBUFFER-SIZE SESSION XEPHYR-SCREENS...: a desktop of several monitors
# that programs see as several screens (Xinerama): a nested server (Xephyr) with a screen for
# each monitor (its -origin and -screen arguments; the first is the primary), whose windows
# lie side by side on an Xvfb that keeps the framebuffer. DISPLAY names the nested server,
# LUMADOCK_FRAMEBUFFER the Xvfb's screen, on which the monitors have the places they have on
# the desktop.
start_monitors() {
  local size=$1 session=$2
  shift 2
  start_xvfb "$size" "$session" || return 1
  local launcher=-
  [ "$session" = own-session ] && launcher=setsid
  # Without RandR, which would show programs the first screen alone.
  LUMADOCK_XVFB_DISPLAY='' launch_x_server "$launcher" Xephyr "$@" +xinerama -extension RANDR \
    -no-host-grab -nolisten tcp -ac || return 1
  export DISPLAY=$x_display
}

# Whether the window manager on DISPLAY has registered: the root names its check window,
# which names itself.
window_manager_registered() {
  local check
  check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$check" ] && xprop -id "$check" -notype _NET_SUPPORTING_WM_CHECK | grep -q "$check"
}

# Whether the manager launch_manager started (pid) has registered (check), or has ended.
manager_registered_or_ended() {
  "$check" || ! kill -0 "$pid"
}

# launch_manager SESSION CHECK PROGRAM ARGS...: starts a manager of the display start_xvfb
# exported (in a session of its own when SESSION is own-session) and waits until CHECK
# tells that it has registered. A manager that ended or did not register in time is
# started once more; each failed start says which it was.
launch_manager() {
  local launcher=() log check=$2 attempt pid status code
  [ "$1" = own-session ] && launcher=(setsid)
  shift 2
  log=$(mktemp "${TMPDIR:-/tmp}/lumadock-$1.XXXXXX")
  for attempt in 1 2; do
    "${launcher[@]}" "$@" >/dev/null 2>"$log" &
    pid=$!
    wait_until "$x_start_s" manager_registered_or_ended || true
    if kill -0 "$pid" 2>/dev/null && "$check" 2>/dev/null; then
      x_server_pids+=("$pid")
      rm -f "$log"
      return 0
    fi
    status="did not register"
    if ! kill -0 "$pid" 2>/dev/null; then
      status="ended"
    fi
    kill "$pid" 2>/dev/null || true
    code=0
    wait "$pid" 2>/dev/null || code=$?
    [ "$status" = ended ] && status="ended (status $code)"
    echo "launch_manager: $1 $status on ${DISPLAY:-} (start $attempt): $(head -c 500 "$log")" >&2
  done
  rm -f "$log"
  return 1
}

# start_window_manager [own-session]: openbox, a reparenting window manager without
# compositing, with Debian's own settings whatever the user's are; waits until it manages
# the screen. Its process id is exported as LUMADOCK_WINDOW_MANAGER_PID, for tests that
# hold it still to play a busy machine.
start_window_manager() {
  launch_manager "${1:-}" window_manager_registered \
    openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml || return 1
  export LUMADOCK_WINDOW_MANAGER_PID="${x_server_pids[-1]}"
}

# Whether the compositing manager on DISPLAY has registered: its own window, a child of
# the root named "picom", carries its version, which it sets just before it takes the
# screen's compositing selection.
compositor_registered() {
  local window
  window=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "picom".*/\1/p')
  [ -n "$window" ] && xprop -id "$window" COMPTON_VERSION | grep -q '"'
}

# start_compositor [own-session] [shadows]: picom, a compositing manager, drawing with
# XRender (the server has no GL), without the shadows and fading of a configuration file, so
# that windows show at once as they are; with shadows, as most users set it, every window
# casts a shadow. Its process id is exported as LUMADOCK_COMPOSITOR_PID, for tests that hold
# it still to play a busy machine.
start_compositor() {
  local config=/dev/null
  if [ "${2:-}" = shadows ]; then
    config=$(mktemp -d "${TMPDIR:-/tmp}/lumadock-picom.XXXXXX")
    x_server_dirs+=("$config")
    config="$config/picom.conf"
    printf 'shadow = true;\n' >"$config"
  fi
  launch_manager "${1:-}" compositor_registered picom --config "$config" --backend xrender \
    || return 1
  export LUMADOCK_COMPOSITOR_PID="${x_server_pids[-1]}"
}

# Whether xcompmgr has registered on DISPLAY: its own window, a child of the root named
# "xcompmgr", is made just before it takes the screen's compositing selection.
xcompmgr_registered() {
  xwininfo -root -children | grep '^ *0x[0-9a-f]* "xcompmgr"' >/dev/null
}

# start_xcompmgr [own-session]: xcompmgr, a compositing manager that casts a shadow under
# every window, those no window manager manages too, unless the window was made as one of
# the desktop (it reads a window's type once, when the window is made).
start_xcompmgr() {
  launch_manager "${1:-}" xcompmgr_registered xcompmgr -c || return 1
  export LUMADOCK_COMPOSITOR_PID="${x_server_pids[-1]}"
}

# start_other_manager NAME [own-session]: one of the other window managers users have, with
# settings of its own kept beside the server (none of the user's): fluxbox, xfwm4 without
# its compositor, xfwm4comp (xfwm4 with its compositor), i3, a tiling manager without a
# bar, or icewm, with its taskbar. Its process id is exported as
# LUMADOCK_WINDOW_MANAGER_PID.
start_other_manager() {
  local folder
  folder=$(mktemp -d "${TMPDIR:-/tmp}/lumadock-wm.XXXXXX")
  x_server_dirs+=("$folder")
  case "$1" in
    fluxbox)
      # Its home is the folder: in a home without its settings folder it would lay Debian's
      # settings over the given ones on its first start. Its style's wallpaper, which no
      # program here can set, is a plain colour instead: for the wallpaper its setter pops up
      # a message window in the middle of the screen, which stays over what a test shows there.
      mkdir "$folder/.fluxbox"
      : >"$folder/.fluxbox/init"
      printf 'background: solid\nbackground.pixmap:\nbackground.color: black\n' \
        >"$folder/.fluxbox/overlay"
      HOME="$folder" launch_manager "${2:-}" window_manager_registered \
        fluxbox -rc "$folder/.fluxbox/init" || return 1 ;;
    xfwm4 | xfwm4comp)
      # Its settings service answers on a message bus of its own and keeps them in the
      # folder. Its compositor draws with XRender, waiting for no vertical blank (the server
      # has none), and takes the screen's compositing selection before the manager names its
      # check window: the screen is composited once the manager has registered.
      # Its compositor paints the desktop from the wallpaper a desktop program names (black
      # where none is named) where the server has the root's own grey: the desktop gets a
      # plain wallpaper of that grey, as a user's desktop has one.
      local compositor=off
      if [ "$1" = xfwm4comp ]; then
        compositor=on
        hsetroot -solid '#808080' >/dev/null || return 1
      fi
      XDG_CONFIG_HOME="$folder" launch_manager "${2:-}" window_manager_registered \
        dbus-run-session -- xfwm4 --compositor="$compositor" --vblank=off --sm-client-disable \
        || return 1 ;;
    i3)
      printf 'font pango:monospace 8\n' >"$folder/config"
      launch_manager "${2:-}" window_manager_registered i3 -c "$folder/config" || return 1 ;;
    icewm)
      # Its own settings folder, empty: Debian's defaults, the taskbar along the bottom.
      ICEWM_PRIVCFG="$folder" launch_manager "${2:-}" window_manager_registered icewm \
        || return 1 ;;
  esac
  export LUMADOCK_WINDOW_MANAGER_PID="${x_server_pids[-1]}"
}

# The desktops the tests run on, by name:
#   bare        Xvfb alone, 1920x1080
#   openbox     under openbox
#   composited  under openbox with picom
#   scale2      3840x2160 under openbox, with Qt's scale factor 2 (QT_SCALE_FACTOR exported)
#   dual        two monitors of 1920x1080 side by side under openbox
#   picomshadow under openbox with picom casting shadows
#   fluxbox     under fluxbox
#   xfwm4       under xfwm4 without its compositor
#   i3          under i3, a tiling manager
#   xfwm4comp   under xfwm4 with its compositor
#   icewm       under icewm, with its taskbar
#   scale15     2560x1440 under openbox, with Qt's scale factor 1.5
#   small125    1366x768 under openbox, with Qt's scale factor 1.25
#   xcompmgr    under openbox with xcompmgr casting shadows
#   dualright   a monitor of 1366x768 and on its right the primary one of 1920x1080, under
#               openbox
#   xft192      3840x2160 under openbox, at twice the usual font DPI in the server's resources
#               (Xft.dpi 192) and no Qt variable, as desktops set to 2x through their fonts
desktop_names="bare openbox composited scale2 dual picomshadow fluxbox xfwm4 i3 scale15 small125 dualright xfwm4comp icewm xft192 xcompmgr"

# start_desktop NAME [own-session]: exports LUMADOCK_DESKTOP, the name, beside what the
# servers export.
start_desktop() {
  export LUMADOCK_DESKTOP=$1
  local session=${2:-}
  case "$1" in
    bare) start_xvfb 1920x1080 "$session" ;;
    openbox) start_xvfb 1920x1080 "$session" && start_window_manager "$session" ;;
    composited)
      start_xvfb 1920x1080 "$session" && start_window_manager "$session" \
        && start_compositor "$session" ;;
    scale2)
      start_xvfb 3840x2160 "$session" && start_window_manager "$session" \
        && export QT_SCALE_FACTOR=2 ;;
    dual)
      # Two of 1920x1080 side by side, the left one primary.
      start_monitors 3840x1080 "$session" -screen 1920x1080+0+0 -origin 1920,0 \
        -screen 1920x1080+1920+0 && start_window_manager "$session" ;;
    dualright)
      # One of 1366x768 and on its right the primary one of 1920x1080, their tops level.
      start_monitors 3286x1080 "$session" -origin 1366,0 -screen 1920x1080+1366+0 -origin 0,0 \
        -screen 1366x768+0+0 && start_window_manager "$session" ;;
    picomshadow)
      start_xvfb 1920x1080 "$session" && start_window_manager "$session" \
        && start_compositor "$session" shadows ;;
    fluxbox | xfwm4 | xfwm4comp | i3 | icewm)
      start_xvfb 1920x1080 "$session" && start_other_manager "$1" "$session" ;;
    scale15)
      start_xvfb 2560x1440 "$session" && start_window_manager "$session" \
        && export QT_SCALE_FACTOR=1.5 ;;
    small125)
      start_xvfb 1366x768 "$session" && start_window_manager "$session" \
        && export QT_SCALE_FACTOR=1.25 ;;
    xft192)
      # Set once the manager runs, as a desktop session does; the server keeps it (-noreset).
      start_xvfb 3840x2160 "$session" && start_window_manager "$session" \
        && xrdb -nocpp -merge <<<'Xft.dpi: 192' ;;
    xcompmgr)
      start_xvfb 1920x1080 "$session" && start_window_manager "$session" \
        && start_xcompmgr "$session" ;;
    *) echo "start_desktop: no desktop named '$1' (one of: $desktop_names)" >&2; return 2 ;;
  esac
}
