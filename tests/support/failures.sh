# Sourced by the shell tests: each check that fails says so and is counted,
# and the test ends by how many failed.
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
pass() {
  echo "ok: $*"
}
