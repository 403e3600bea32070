# Target helpers shared by every module.
#
# Two builds of one tree: the Windows build (WIN32) builds everything; the native
# build builds only what is marked PORTABLE, with AddressSanitizer and UBSan.

add_library(zolt_flags INTERFACE)
target_compile_features(zolt_flags INTERFACE cxx_std_17)
target_include_directories(zolt_flags INTERFACE ${PROJECT_SOURCE_DIR})
# Literals are written in UTF-8 and must be GBK bytes at run time.
target_compile_options(zolt_flags INTERFACE
    -Wall -Wextra
    $<$<COMPILE_LANGUAGE:C,CXX>:-finput-charset=UTF-8 -fexec-charset=GBK>
    -ffp-contract=off)
if(WIN32)
  # SSE arithmetic, so that the 0.0001 presence tests give the same bits as natively.
  target_compile_options(zolt_flags INTERFACE -msse2 -mfpmath=sse)
  target_compile_definitions(zolt_flags INTERFACE WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600
      NOMINMAX _CRT_SECURE_NO_WARNINGS)
  target_link_options(zolt_flags INTERFACE -static -static-libgcc -static-libstdc++)
elseif(ZOLT_SANITIZE)
  target_compile_options(zolt_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer -g)
  target_link_options(zolt_flags INTERFACE -fsanitize=address,undefined)
endif()

# zolt_library(name [PORTABLE] SOURCES ... [DEPS ...])
function(zolt_library name)
  cmake_parse_arguments(A "PORTABLE" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_PORTABLE AND NOT WIN32)
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC zolt_flags ${A_DEPS})
endfunction()

# zolt_test(name [PORTABLE] [GUI] [TIMEOUT seconds] SOURCES ... [DEPS ...]
#           [ENVIRONMENT VAR=value ...] [SERVER options ... [PROXY options ...]]
#           [WRAP script arguments ...])
# One CTest test per binary: a Wine start costs far more than a test case.
# SERVER (Windows build): the native quote server runs around the test with these
# options, its ports in QUOTEFEED_PORTS; PROXY: the native test proxy too, its
# ports in QUOTEFEED_PROXIES. Such a test sits in bin/ beside the quote client
# libraries and counts as a GUI test (one at a time, as its ports and windows are).
# WRAP (Windows build): another script of the same kind (started as "bash script
# arguments -- command"; it runs its servers around the command), for servers of
# other tests; such a test counts as a GUI test too.
# GUI tests run in lanes (tools/test: two, each with a display and a Wine prefix
# of its own, see tools/lane); tests whose binaries share a folder, and so the
# settings files the programs keep beside themselves, never run at once. A
# watchdog in each says where it waits when it nears its timeout.
function(zolt_test name)
  cmake_parse_arguments(A "PORTABLE;GUI" "TIMEOUT" "SOURCES;DEPS;ENVIRONMENT;SERVER;PROXY;WRAP" ${ARGN})
  if(NOT A_PORTABLE AND NOT WIN32)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE zolt_flags ${A_DEPS} GTest::gtest GTest::gtest_main)
  set(lane)
  if(WIN32 AND (A_GUI OR A_SERVER OR A_WRAP))
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/Watchdog.cpp)
    set(lane bash ${PROJECT_SOURCE_DIR}/tools/lane)
  endif()
  # A window test that hangs is stopped by CTest's timeout: its log must then
  # name the test it was in, so those print every test's start.
  if(A_GUI OR A_SERVER OR A_WRAP)
    set(output_args)
  else()
    set(output_args --gtest_brief=1)
  endif()
  if(A_SERVER)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    add_dependencies(${name} quotefeed_native_servers)
    set(command bash ${PROJECT_SOURCE_DIR}/platform/quotefeed/tests/run-with-server.sh ${ZOLT_QUOTE_SERVER}
        ${A_SERVER} --)
    if(A_PROXY)
      list(APPEND command bash ${PROJECT_SOURCE_DIR}/platform/quotefeed/tests/run-with-proxy.sh ${ZOLT_TEST_PROXY}
          ${A_PROXY} --)
    endif()
    # The command is a script, so the emulator is not put in front of it.
    add_test(NAME ${name} COMMAND ${lane} ${command} ${ZOLT_WINE} $<TARGET_FILE:${name}> ${output_args})
    set(A_GUI ON)
    # Blocks the libraries have released are poisoned: a late read shows.
    list(APPEND A_ENVIRONMENT QUOTEFEED_POISON=1)
  elseif(A_WRAP AND WIN32)
    add_test(NAME ${name} COMMAND ${lane} bash ${A_WRAP} -- ${ZOLT_WINE} $<TARGET_FILE:${name}> ${output_args})
    set(A_GUI ON)
  elseif(lane)
    add_test(NAME ${name} COMMAND ${lane} ${ZOLT_WINE} $<TARGET_FILE:${name}> ${output_args})
  else()
    add_test(NAME ${name} COMMAND ${name} ${output_args})
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT})
  if(lane)
    math(EXPR watchdog "${A_TIMEOUT} - 30")
    list(APPEND A_ENVIRONMENT ZOLT_TEST_WATCHDOG_SECONDS=${watchdog})
    get_target_property(folder ${name} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT folder)
      set(folder ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    zolt_gui_test_properties(${name} ${folder})
  endif()
  if(A_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${A_ENVIRONMENT}")
  endif()
  if(A_GUI AND NOT lane)
    set_tests_properties(${name} PROPERTIES LABELS gui)
  endif()
endfunction()

# zolt_gui_test_properties(test folder): a GUI test takes one lane and the lock of
# the folder its binary (or program) runs from.
function(zolt_gui_test_properties name folder)
  set_tests_properties(${name} PROPERTIES LABELS gui RESOURCE_GROUPS lanes:1 RESOURCE_LOCK "folder:${folder}")
endfunction()

# zolt_bench(name SOURCES ... [DEPS ...]) -- native build only; tools/bench builds
# them in a tree of their own, optimised and without the sanitizers.
function(zolt_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(WIN32 OR NOT ZOLT_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE zolt_flags ${A_DEPS} benchmark::benchmark)
endfunction()
