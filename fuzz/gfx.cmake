# Fuzz targets of the graphics module: the image pack loader on the game's
# displays, and the cutting of sprites and glyphs out of a loaded pack.
meadowlex_fuzz_target(NAME pack SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pack_fuzz.cpp)
meadowlex_fuzz_target(NAME cut SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cut_fuzz.cpp GAME)
