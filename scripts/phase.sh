# Sourced by scripts/test and scripts/fuzz-smoke. `phase NAME command...` runs the command; with
# ORLITH_PHASE_LOG set (scripts/build-cost sets it), it also appends the phase's name and its wall,
# user and system seconds (the command's and every process it started, the linker's forked ones
# among them: scripts/phase_time.py) to that file.
phase_timer="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/phase_time.py"
phase() {
  local name=$1
  shift
  if [[ -n ${ORLITH_PHASE_LOG:-} ]]; then
    # Without the site hooks: the tests' CPU log (scripts/test_cpu) counts the first Python of each
    # entry, and the timer must not be taken for one.
    python3 -S "$phase_timer" "$ORLITH_PHASE_LOG" "$name" "$@"
  else
    "$@"
  fi
}
