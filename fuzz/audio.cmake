# Fuzz targets of the audio module: the WAVE parser and ADPCM decoder, and the
# sound archive reader.
meadowlex_fuzz_target(NAME wave SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/wave_fuzz.cpp)
meadowlex_fuzz_target(NAME archive SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_fuzz.cpp)
