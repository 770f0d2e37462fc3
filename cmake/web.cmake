# The browser build (Emscripten): the game as a page in one plain folder,
# site/ in the build folder: index.html, meadowlex.js, meadowlex.wasm and
# meadowlex.data (the shipped data, preloaded into the page's file system).
# Any static web server can host the folder. scripts/web-build configures
# this with emcmake and builds it; nothing else of the project is built here.

option(MEADOWLEX_WEB_SIMD "Build the browser game with WebAssembly SIMD" ON)

# -O2 for compiling and linking alike (the optimiser of the final link runs
# at the link's level).
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(WEB_CODE_FLAGS)
# C++20 pieces the C++ library of this Emscripten lacks.
set(WEB_CXX_COMPAT "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/libcxx_compat.h")
if(MEADOWLEX_WEB_SIMD)
  # -msse2 maps the drawing kernels' SSE2 build onto WebAssembly SIMD.
  list(APPEND WEB_CODE_FLAGS -msimd128 -msse2)
endif()

# zlib for the image packs. Emscripten's own zlib is a port fetched from the
# network, so the build compiles the zlib sources that Debian ships inside
# the binutils sources (package binutils-source); only inflating is needed.
file(GLOB BINUTILS_TARBALLS /usr/src/binutils/binutils-*.tar.xz)
if(NOT BINUTILS_TARBALLS)
  message(FATAL_ERROR "The browser build needs the zlib sources of Debian's binutils-source package (/usr/src/binutils)")
endif()
list(SORT BINUTILS_TARBALLS)
list(GET BINUTILS_TARBALLS -1 BINUTILS_TARBALL)
set(WEB_ZLIB_DIR ${CMAKE_BINARY_DIR}/zlib)
set(WEB_ZLIB_FILES adler32.c crc32.c inffast.c inflate.c inftrees.c uncompr.c zutil.c)
if(NOT EXISTS ${WEB_ZLIB_DIR}/zlib.h OR ${BINUTILS_TARBALL} IS_NEWER_THAN ${WEB_ZLIB_DIR}/zlib.h)
  file(REMOVE_RECURSE ${WEB_ZLIB_DIR})
  file(MAKE_DIRECTORY ${WEB_ZLIB_DIR})
  execute_process(
    COMMAND tar -xJf ${BINUTILS_TARBALL} -C ${WEB_ZLIB_DIR} --strip-components=2 --wildcards
            --no-wildcards-match-slash "binutils-*/zlib/*.c" "binutils-*/zlib/*.h"
    RESULT_VARIABLE untar)
  if(NOT untar EQUAL 0 OR NOT EXISTS ${WEB_ZLIB_DIR}/zlib.h)
    message(FATAL_ERROR "Cannot unpack the zlib sources from ${BINUTILS_TARBALL}")
  endif()
endif()
list(TRANSFORM WEB_ZLIB_FILES PREPEND ${WEB_ZLIB_DIR}/)
add_library(web_zlib STATIC ${WEB_ZLIB_FILES})
target_include_directories(web_zlib SYSTEM PUBLIC ${WEB_ZLIB_DIR})
target_compile_options(web_zlib PRIVATE -w ${WEB_CODE_FLAGS})

# The engine without the desktop host and the screenshots (libpng stays
# out of the page), and the game. The desktop's program (src/program: its
# command line and host choice) is not part of the page: src/web_main.cpp
# stands in for it.
file(GLOB_RECURSE WEB_TARSEL_SOURCES CONFIGURE_DEPENDS
  src/app/*.cpp src/storage/*.cpp src/gfx/*.cpp src/audio/*.cpp src/platform/*.cpp)
list(FILTER WEB_TARSEL_SOURCES EXCLUDE REGEX "/src/platform/sdl/|/src/gfx/png_shot\\.cpp$")
add_library(tarsel STATIC ${WEB_TARSEL_SOURCES})
target_include_directories(tarsel PUBLIC src)
target_compile_options(tarsel PRIVATE ${WEB_CODE_FLAGS} ${WEB_CXX_COMPAT})
target_link_libraries(tarsel PUBLIC web_zlib)

file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS src/shell/*.cpp src/game/*.cpp)
add_library(meadowlex_game STATIC ${WEB_GAME_SOURCES})
target_compile_options(meadowlex_game PRIVATE ${WEB_CODE_FLAGS} ${WEB_CXX_COMPAT})
target_link_libraries(meadowlex_game PUBLIC tarsel)

# The page. The data files go to /meadowlex/data, beside the program's
# reported path /meadowlex/meadowlex.
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(WEB_GLUE ${CMAKE_SOURCE_DIR}/src/platform/web/web_glue.js)
file(GLOB WEB_DATA_FILES ${CMAKE_SOURCE_DIR}/data/*.tpk ${CMAKE_SOURCE_DIR}/data/*.tsa ${CMAKE_SOURCE_DIR}/data/*.dic)
set(WEB_PRELOAD)
foreach(file ${WEB_DATA_FILES})
  get_filename_component(name ${file} NAME)
  list(APPEND WEB_PRELOAD "SHELL:--preload-file ${file}@/meadowlex/data/${name}")
endforeach()
add_executable(meadowlex src/web_main.cpp)
target_compile_options(meadowlex PRIVATE ${WEB_CODE_FLAGS} ${WEB_CXX_COMPAT})
target_link_libraries(meadowlex PRIVATE meadowlex_game tarsel)
target_link_options(meadowlex PRIVATE
  -O2 ${WEB_CODE_FLAGS}
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_meadowlex_web_script,_meadowlex_web_state,_meadowlex_web_frames
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  -lidbfs.js
  "SHELL:--js-library ${WEB_GLUE}"
  ${WEB_PRELOAD})
set_target_properties(meadowlex PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE}
  LINK_DEPENDS "${WEB_GLUE};${WEB_DATA_FILES}")
add_custom_command(TARGET meadowlex POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/src/platform/web/index.html ${WEB_SITE}/index.html)
