# Run-time options of the sanitizer build (MEADOWLEX_SANITIZE=ON), sourced
# by ./test before it builds and runs build/asan (the build runs the test
# programs to list their cases). Source it before running anything of that
# build by hand.
_meadowlex_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Stop at the first error with a stack; leaks are checked at exit.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$_meadowlex_root/scripts/lsan.supp:print_suppressions=0"
# A real window makes SDL draw through OpenGL, and its video (even where no
# display is found) loads mesa's EGL and OpenGL drivers at run time and
# unloads them before the leak check, which can then no longer name the
# library their leaks come from. The real-window tests and the SDL host's
# cases start their program with this in LD_PRELOAD (the sanitizer runtime
# first, as it must be), so the drivers stay loaded: what they keep is then
# reachable, and lsan.supp can name the rest.
_meadowlex_preload="$(c++ -print-file-name=libasan.so)"
for _meadowlex_driver in /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libEGL_mesa.so.0; do
  if [[ -e "$_meadowlex_driver" ]]; then _meadowlex_preload="$_meadowlex_preload:$_meadowlex_driver"; fi
done
export MEADOWLEX_WINDOW_PRELOAD="$_meadowlex_preload"
unset _meadowlex_root _meadowlex_driver _meadowlex_preload
