# Fuzz targets of the game shell: the high-score file reader.
set(MEADOWLEX_FUZZ_SHELL_SOURCES
  ${CMAKE_SOURCE_DIR}/src/shell/high_scores.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/screen_manager.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/buttons.cpp)
meadowlex_fuzz_target(NAME scores SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scores_fuzz.cpp
  ${MEADOWLEX_FUZZ_SHELL_SOURCES})
