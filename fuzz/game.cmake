# Fuzz targets of the word game: the word-list parser and the saved-game reader.
set(MEADOWLEX_FUZZ_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/src/game/dictionary.cpp
  ${CMAKE_SOURCE_DIR}/src/game/game_state.cpp
  ${CMAKE_SOURCE_DIR}/src/game/board.cpp
  ${CMAKE_SOURCE_DIR}/src/game/save_layout.cpp
  ${CMAKE_SOURCE_DIR}/src/game/saved_game.cpp)
meadowlex_fuzz_target(NAME dictionary SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dictionary_fuzz.cpp
  ${MEADOWLEX_FUZZ_GAME_SOURCES})
meadowlex_fuzz_target(NAME savegame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/savegame_fuzz.cpp
  ${MEADOWLEX_FUZZ_GAME_SOURCES})
