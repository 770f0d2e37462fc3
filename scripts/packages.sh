# Debian packages the project needs, sourced by ./play and ./test.
# Building and running the game.
GAME_PACKAGES=(cmake ninja-build g++ pkg-config zlib1g-dev libsdl2-dev libpng-dev)
# Tests, benchmarks, fuzzing and the content tools.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev python3
  xvfb xauth xdotool libx11-dev sox libsox-fmt-base libxml2-utils desktop-file-utils
  libcairo2-dev fonts-dejavu-core scowl clang libclang-rt-14-dev valgrind)
# The browser build and its tests: Emscripten, the zlib sources it compiles
# (inside Debian's binutils sources) and the browser that runs the tests.
WEB_PACKAGES=(emscripten binutils-source python3)
WEB_TEST_PACKAGES=(chromium)
