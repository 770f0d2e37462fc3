# Every function a library of src/ exports is declared in a header of src/:
# helpers private to a file have internal linkage (an anonymous namespace or
# static), so they neither clash between files nor widen a module's surface.
#
#   cmake -DNM=<nm> -DSOURCE=<src folder> -DLIBRARIES=<a.a|b.a|...> -P check_exports.cmake
string(REPLACE "|" ";" libraries "${LIBRARIES}")
file(GLOB_RECURSE headers "${SOURCE}/*.h")
set(declared "")
foreach(header ${headers})
  file(READ "${header}" text)
  string(APPEND declared "\n${text}")
endforeach()

set(faults "")
set(checked 0)
foreach(library ${libraries})
  execute_process(COMMAND "${NM}" -C --defined-only --extern-only "${library}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${library}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(member "")
  foreach(line ${lines})
    if(line MATCHES "^(.+\\.o):$")
      set(member "${CMAKE_MATCH_1}")
      continue()
    endif()
    # Functions in the code's own namespaces, with external linkage (type T).
    if(NOT line MATCHES "^[0-9a-f]+ T ((tarsel|meadowlex)::[^(]*)\\(")
      continue()
    endif()
    set(symbol "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^.*::~?" "" name "${symbol}")
    string(REGEX REPLACE "\\[.*$" "" name "${name}")
    math(EXPR checked "${checked} + 1")
    if(NOT declared MATCHES "[^A-Za-z0-9_]${name}[ \t]*\\(")
      list(APPEND faults "${member}: ${symbol} is exported but no header declares it")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "Helpers with external linkage:\n${report}")
endif()
message(STATUS "${checked} exported functions, each declared in a header")
