#!/bin/bash
# Runs a command whose programs are built with ThreadSanitizer and fails when
# the command fails or when any process it started wrote a report, however
# that process ended.
#
#   tests/tsan_reports.sh COMMAND [ARGS...]
#
# An end-to-end suite judges the program it starts by its exit status, which
# a report turns into ThreadSanitizer's exitcode; but the JACK port process,
# a program killed on purpose and one left to the suite's clean-up have their
# stderr thrown away with the suite's work folder. Here each process writes
# its reports to a file of its own (log_path), shown at the end. TSAN_OPTIONS
# is taken as given (suppressions, halt_on_error, exitcode).
set -u
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
TSAN_OPTIONS="${TSAN_OPTIONS:-} log_path=$reports/report" "$@"
status=$?
written=("$reports"/report.*)
if [ -e "${written[0]}" ]; then
    echo "ThreadSanitizer wrote in ${#written[@]} process(es) under: $*"
    cat "${written[@]}"
    exit 1
fi
exit $status
