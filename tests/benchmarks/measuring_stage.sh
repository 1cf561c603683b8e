# Sourced by the measuring scripts: the yardsticks are there (they install
# nothing), then the end-to-end stage with a private Xvfb without a window
# manager, JACK in its default (asynchronous) mode as on a desktop, and a
# settings and runtime folder of the run's own.
"$(dirname "${BASH_SOURCE[0]}")/../../scripts/install-deps.sh" --measure --check || exit 1
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/stage.sh"
export JACKD_OPTIONS=${JACKD_OPTIONS-}
start_x --no-wm
mkdir -p "$work/config" && mkdir -m 700 "$work/run"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
