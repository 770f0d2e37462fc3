# Fuzz targets of the word game: the word-list parser and the saved-game reader.
meadowlex_fuzz_target(NAME dictionary SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dictionary_fuzz.cpp GAME)
meadowlex_fuzz_target(NAME savegame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/savegame_fuzz.cpp GAME)
