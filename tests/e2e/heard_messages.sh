# Shared by the suites that check the MIDI messages the program sent
# (sourced after stage.sh, not run). The suite defines `heard`: what the
# program has sent so far, one message a line ("9d 3c 64"); and it may define
# `explain_failure`, which says more when a case fails.

mark() { heard | wc -l; }
since() { heard | tail -n +$(($1 + 1)); }
heard_at_least() { [ "$(mark)" -ge "$1" ]; }

# expect_messages WHAT FROM EXPECTED: exactly the EXPECTED lines were heard
# since mark FROM.
expect_messages() {
    local what=$1 from=$2 expected=$3 got
    wait_for 5 heard_at_least $((from + $(printf '%s\n' "$expected" | wc -l)))
    sleep 0.3  # anything sent after the expected ones shows up too
    got=$(since "$from")
    if [ "$got" = "$expected" ]; then pass "$what"; else
        fail "$what"; echo "  expected:"; printf '%s\n' "$expected" | sed 's/^/    /'; echo "  got:"; printf '%s\n' "$got" | sed 's/^/    /'
        if declare -F explain_failure >/dev/null; then explain_failure; fi
    fi
}
