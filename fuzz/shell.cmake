# Fuzz targets of the game shell: the high-score file, the game's mapping of
# its settings, and script lines run against the whole game.
meadowlex_fuzz_target(NAME scores SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scores_fuzz.cpp GAME)
meadowlex_fuzz_target(NAME settings_values SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/settings_values_fuzz.cpp GAME)
meadowlex_fuzz_target(NAME script SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/script_fuzz.cpp GAME)
