# Run-time options of the sanitizer build (MEADOWLEX_SANITIZE=ON), sourced
# by ./test before it builds and runs build/asan (the build runs the test
# programs to list their cases). Source it before running anything of that
# build by hand.
_meadowlex_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Stop at the first error with a stack; leaks are checked at exit.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$_meadowlex_root/scripts/lsan.supp:print_suppressions=0"
# A real window makes SDL draw through OpenGL, and mesa loads its driver at
# run time and unloads it before the leak check, which can then no longer
# name the library its leaks come from. The real-window tests start their
# program with this in LD_PRELOAD (the sanitizer runtime first, as it must
# be), so the driver stays loaded and lsan.supp can name it.
_meadowlex_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
export MEADOWLEX_WINDOW_PRELOAD="$(c++ -print-file-name=libasan.so)${_meadowlex_driver:+:$_meadowlex_driver}"
unset _meadowlex_root _meadowlex_driver
