# Sourced by scripts/test and scripts/fuzz-smoke. `phase NAME command...` runs the command; with
# ORLITH_PHASE_LOG set (scripts/build-cost sets it), it also appends the phase's name and its wall,
# user and system seconds (the command's and its children's) to that file.
phase() {
  local name=$1
  shift
  if [[ -n ${ORLITH_PHASE_LOG:-} ]]; then
    /usr/bin/time -a -o "$ORLITH_PHASE_LOG" -f "$name %e %U %S" "$@"
  else
    "$@"
  fi
}
