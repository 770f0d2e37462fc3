# Shared by scripts/fuzz-smoke and scripts/fuzz-all (sourced, not run):
# building the fuzz targets and running one of them.

# Configures build/fuzz with clang and builds every fuzz target; runs that
# start side by side take turns (one lock per build tree).
fuzz_build() {
  local build=$1
  mkdir -p "$build"
  (
    flock 9
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DMEADOWLEX_FUZZ=ON -DMEADOWLEX_TESTS=OFF -DMEADOWLEX_BENCH=OFF -DMEADOWLEX_TOOLS=OFF >/dev/null
    cmake --build "$build" --target fuzz_targets
  ) 9>"$build/.build-lock"
}

# The names of the targets built into build/fuzz/fuzzers.
fuzz_target_names() {
  local build=$1 exe
  for exe in "$build"/fuzzers/fuzz_*; do
    [[ -x "$exe" ]] && basename "$exe" | sed 's/^fuzz_//'
  done
  return 0
}

# fuzz_run BUILD NAME SECONDS CORPUS LOG [NICE]: runs target NAME on the
# corpus folder for SECONDS in a scratch folder of its own (the targets write
# files there), findings going to BUILD/artifacts/. Returns libFuzzer's status.
fuzz_run() {
  local build=$1 name=$2 seconds=$3 corpus=$4 log=$5 niceness=${6:-0}
  local exe="$build/fuzzers/fuzz_$name" work="$build/run/$name"
  [[ -x "$exe" ]] || { echo "fuzz: no target $name" >"$log"; return 1; }
  mkdir -p "$work" "$build/artifacts"
  (cd "$work" && nice -n "$niceness" "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "$corpus" >"$log" 2>&1)
}

# The number of inputs a finished run executed, from its log.
fuzz_executions() {
  sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -n 1
}
