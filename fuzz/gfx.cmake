# Fuzz target of the graphics module: the image pack loader.
meadowlex_fuzz_target(NAME pack SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pack_fuzz.cpp)
