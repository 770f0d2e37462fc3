# Runs the art generator into OUT and compares each pack and icon with the one in DATA.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${ART} --out ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "meadowlex-art failed (${status})")
endif()
foreach(pack graphics-pda.tpk logo-pda.tpk font-pda.tpk desktop-pda.tpk
    icons/meadowlex-48.png icons/meadowlex-64.png icons/meadowlex-128.png icons/meadowlex-256.png)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${pack} ${DATA}/${pack} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${pack}: the committed pack differs from a regeneration; run meadowlex-art --out data")
  endif()
endforeach()
