# Every ctest test of both builds runs through cmake/run-gtest.sh, which reads
# GoogleTest's counts and looks for crashes instead of trusting an exit code
# (see the script for what a pass needs).
#
#   omk_add_test(NAME [WINE] [WINDOWS_VERSION VERSION] [CHECK TEXT EXPECT REGEX]
#                [LABELS LABEL...] COMMAND COMMAND [ARGS...])
#
# WINE runs COMMAND under Wine; WINDOWS_VERSION sets the version Wine reports
# to it ("win7", "win10"); CHECK names a test that is no GoogleTest program,
# whose output must match EXPECT. Tests of the Windows build read the Wine
# session's log that scripts/wine-env.sh writes.
set(OMK_WINE_SESSION_LOG ${CMAKE_SOURCE_DIR}/build/wine-session.log)

function(omk_add_test name)
  cmake_parse_arguments(T "WINE" "WINDOWS_VERSION;CHECK;EXPECT" "LABELS;COMMAND" ${ARGN})
  set(runner ${CMAKE_SOURCE_DIR}/cmake/run-gtest.sh)
  if(WIN32)
    list(APPEND runner --session-log ${OMK_WINE_SESSION_LOG})
  endif()
  if(T_WINE)
    list(APPEND runner --wine ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  if(T_WINDOWS_VERSION)
    list(APPEND runner --windows-version ${T_WINDOWS_VERSION})
  endif()
  if(T_CHECK)
    list(APPEND runner --check ${T_CHECK} --expect ${T_EXPECT})
  endif()
  add_test(NAME ${name} COMMAND ${runner} -- ${T_COMMAND})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${OMK_TEST_TIMEOUT} LABELS "${T_LABELS}")
endfunction()
