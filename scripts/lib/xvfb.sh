# Sourced by the test scripts. start_xvfb starts a private Xvfb for the tests labelled
# x11 and exports DISPLAY; start_compositor runs a compositing manager on it. Whatever
# they started is stopped when the calling script exits (stop_x_servers, which a script
# with an exit trap of its own calls from it).
#
# The server takes a display number that is free (the server picks it), or only the
# number in LUMADOCK_XVFB_DISPLAY when set (for machines where display numbers are
# handed out). The screen is 1920x1080 unless a size such as 1280x720 is given.
# usage: start_xvfb [SIZE] [own-session]   With own-session the server runs in a session
# of its own, so that a Ctrl-C on the terminal does not end it before the script that
# started it stops it (for scripts without job control, where it keeps its process id).
x_server_pids=()

# Stops what start_xvfb and start_compositor started, the last started first, and waits
# for each, so that a display number is free again at once. A server ended by the signal
# reports it as its status, which fails nothing in a script that stops on errors.
stop_x_servers() {
  local i
  for ((i = ${#x_server_pids[@]} - 1; i >= 0; i--)); do
    kill "${x_server_pids[i]}" 2>/dev/null && wait "${x_server_pids[i]}" 2>/dev/null || true
  done
  x_server_pids=()
  return 0
}

start_xvfb() {
  local size=${1:-1920x1080}
  local launcher=()
  [ "${2:-}" = own-session ] && launcher=(setsid)
  trap stop_x_servers EXIT
  local pid number="" file log
  file=$(mktemp "${TMPDIR:-/tmp}/lumadock-xvfb.XXXXXX")
  log=$(mktemp "${TMPDIR:-/tmp}/lumadock-xvfb-log.XXXXXX")
  local options=(-screen 0 "${size}x24" -nolisten tcp -ac +extension Composite +extension RENDER)
  if [ -n "${LUMADOCK_XVFB_DISPLAY:-}" ]; then
    "${launcher[@]}" Xvfb ":$LUMADOCK_XVFB_DISPLAY" "${options[@]}" >/dev/null 2>"$log" &
    pid=$!
    number=$LUMADOCK_XVFB_DISPLAY
  else
    # The server picks a free number and writes it once it is set up: no two servers
    # started at once can take the same.
    "${launcher[@]}" Xvfb -displayfd 3 "${options[@]}" 3>"$file" >/dev/null 2>"$log" &
    pid=$!
    for _ in $(seq 1 100); do
      # A whole line: the number and its end are written apart.
      number=$(sed -n '/^[0-9][0-9]*$/p' "$file")
      [ -n "$number" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
  fi
  # Started once a client of its own gets an answer.
  local ready=0
  if [ -n "$number" ]; then
    for _ in $(seq 1 100); do
      if DISPLAY=":$number" xwininfo -root >/dev/null 2>&1; then
        ready=1
        break
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
  fi
  rm -f "$file"
  if [ "$ready" = 1 ] && kill -0 "$pid" 2>/dev/null; then
    rm -f "$log"
    x_server_pids+=("$pid")
    export DISPLAY=":$number"
    return 0
  fi
  kill "$pid" 2>/dev/null
  echo "start_xvfb: could not start Xvfb: $(head -c 500 "$log")" >&2
  rm -f "$log"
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
