# Tulip Indicators 0.8.4 (LGPL-3.0): the C sources that the npm package tulind
# 0.8.20 carries, the yardstick of the indicator benchmark. Fetched with npm
# into the benchmark build tree, built there and linked into that benchmark
# alone: never into a program, never into the repository. Without npm or the
# registry the benchmark runs without it.
function(zolt_tulip_indicators)
  if(TARGET tulip_indicators)
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/tulind)
  set(source ${dir}/package/external/tiamalgamation.c)
  if(NOT EXISTS ${source})
    find_program(ZOLT_NPM npm)
    if(NOT ZOLT_NPM)
      message(STATUS "npm not found: the indicator benchmark runs without Tulip Indicators")
      return()
    endif()
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND ${ZOLT_NPM} pack tulind@0.8.20 --silent
                    WORKING_DIRECTORY ${dir} RESULT_VARIABLE packed OUTPUT_QUIET ERROR_QUIET)
    if(NOT packed EQUAL 0)
      message(STATUS "npm pack tulind failed: the indicator benchmark runs without Tulip Indicators")
      return()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf tulind-0.8.20.tgz WORKING_DIRECTORY ${dir})
    if(NOT EXISTS ${source})
      message(STATUS "tulind holds no C sources: the indicator benchmark runs without Tulip Indicators")
      return()
    endif()
  endif()
  add_library(tulip_indicators STATIC ${source})
  target_include_directories(tulip_indicators SYSTEM PUBLIC ${dir}/package/external)
  target_compile_options(tulip_indicators PRIVATE -w)
endfunction()
