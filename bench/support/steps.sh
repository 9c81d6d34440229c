# Sourced by the benchmark scripts: `step NAME COMMAND...` runs one benchmark
# and goes on even when it failed or was over its budget; `finish_steps` then
# names those that were and exits non-zero if any was.
failed_steps=()

step() {
  local name=$1
  shift
  echo "== $name"
  if ! "$@"; then
    failed_steps+=("$name")
  fi
}

finish_steps() {
  if ((${#failed_steps[@]} > 0)); then
    printf 'over budget or failed: %s\n' "${failed_steps[@]}" >&2
    exit 1
  fi
}
