# Sourced by the test scripts. start_xvfb starts a private Xvfb for the tests labelled
# x11 and exports DISPLAY; start_compositor runs a compositing manager on it. Whatever
# they started is stopped when the calling script exits (stop_x_servers, which a script
# with an exit trap of its own calls from it).
#
# The server takes a display number that is free (the server picks it), or only the
# number in LUMADOCK_XVFB_DISPLAY when set (for machines where display numbers are
# handed out). The screen is 1920x1080 unless a size such as 1280x720 is given.
x_server_pids=()

# Stops what start_xvfb and start_compositor started, the last started first, and waits
# for each, so that a display number is free again at once.
stop_x_servers() {
  local i
  for ((i = ${#x_server_pids[@]} - 1; i >= 0; i--)); do
    kill "${x_server_pids[i]}" 2>/dev/null && wait "${x_server_pids[i]}" 2>/dev/null
  done
  x_server_pids=()
  return 0
}

start_xvfb() {
  local size=${1:-1920x1080}
  trap stop_x_servers EXIT
  local pid number=""
  if [ -n "${LUMADOCK_XVFB_DISPLAY:-}" ]; then
    Xvfb ":$LUMADOCK_XVFB_DISPLAY" -screen 0 "${size}x24" -nolisten tcp -ac \
      +extension Composite +extension RENDER >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$LUMADOCK_XVFB_DISPLAY" ] && break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && number=$LUMADOCK_XVFB_DISPLAY
  else
    # The server writes the number it took once it accepts connections: no two servers
    # started at once can pick the same.
    local file
    file=$(mktemp "${TMPDIR:-/tmp}/lumadock-xvfb.XXXXXX")
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -ac \
      +extension Composite +extension RENDER 3>"$file" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
      number=$(head -n 1 "$file")
      [ -n "$number" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    rm -f "$file"
  fi
  if [ -n "$number" ] && kill -0 "$pid" 2>/dev/null; then
    x_server_pids+=("$pid")
    export DISPLAY=":$number"
    return 0
  fi
  kill "$pid" 2>/dev/null
  echo "start_xvfb: could not start Xvfb; x11 tests will fail" >&2
  return 1
}

# start_compositor runs a compositing manager (xcompmgr) on the display start_xvfb
# exported and waits until it has registered (its own window named "xcompmgr" is a child
# of the root).
start_compositor() {
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/lumadock-xcompmgr.XXXXXX")
  xcompmgr >/dev/null 2>"$log" &
  local pid=$!
  x_server_pids+=("$pid")
  for _ in $(seq 1 50); do
    if xwininfo -root -children 2>/dev/null | grep -q '"xcompmgr"'; then
      rm -f "$log"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "start_compositor: xcompmgr did not start on $DISPLAY: $(head -c 500 "$log")" >&2
  rm -f "$log"
  return 1
}
