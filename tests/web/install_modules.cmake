# Installs the browser tests' node modules (playwright-core) into MODULES
# from the committed package.json and package-lock.json, with `npm ci`;
# nothing is fetched when the installed lock file is already this one.
#   cmake -DSOURCE=tests/web -DMODULES=DIR -DNPM=npm -P install_modules.cmake
file(MAKE_DIRECTORY ${MODULES})
set(installed ${MODULES}/node_modules/.package-lock.json)
file(SHA256 ${SOURCE}/package-lock.json wanted)
if(EXISTS ${MODULES}/package-lock.json AND EXISTS ${installed})
  file(SHA256 ${MODULES}/package-lock.json have)
  if(have STREQUAL wanted)
    return()
  endif()
endif()
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${MODULES})
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${MODULES} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci failed in ${MODULES}")
endif()
