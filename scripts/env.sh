# Sourced by the scripts: the environment of a headless run.

# A fresh private runtime folder, so that the players that tests and
# benchmarks start never meet the user's own player through its socket.
use_private_runtime_dir() {
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tavo-runtime.XXXXXX")
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
}

# Starts Xvfb on a free display and exports DISPLAY; stops it on exit.
start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  TAVO_XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$fdfile")"
  export DISPLAY
  rm -f "$fdfile"
  trap 'kill $TAVO_XVFB_PID 2>/dev/null || true' EXIT
}
