# Run-time options of the sanitizer build (MEADOWLEX_SANITIZE=ON), sourced
# by ./test before it builds and runs build/asan (the build runs the test
# programs to list their cases). Source it before running anything of that
# build by hand.
_meadowlex_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Stop at the first error with a stack; leaks are checked at exit.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$_meadowlex_root/scripts/lsan.supp:print_suppressions=0"
unset _meadowlex_root
