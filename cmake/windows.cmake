# Windows build: 32-bit, cross-compiled with mingw-w64, every program linked statically.
enable_language(RC)
# windres reports no dependencies of its own: the wrapper lists the files a
# script embeds, so an edited picture reaches the programs on the next build.
set(CMAKE_RC_COMPILE_OBJECT
    "${CMAKE_SOURCE_DIR}/cmake/windres-deps.sh <DEP_FILE> <CMAKE_RC_COMPILER> -O coff <DEFINES> <INCLUDES> <FLAGS> <SOURCE> <OBJECT>")

add_compile_definitions(UNICODE _UNICODE WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0800 NOMINMAX)
add_compile_options(-Wall -Wextra $<$<COMPILE_LANGUAGE:CXX>:-Wno-cast-function-type>)
add_link_options(-static -static-libgcc -static-libstdc++)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_BINARY_DIR}/generated -I${CMAKE_SOURCE_DIR}/assets")

# GoogleTest from Debian's sources, built with the cross toolchain.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock gmock_main)
  target_compile_options(${t} PRIVATE -w)
endforeach()

# The staged program folder: the three programs and the files beside them.
set(OMK_STAGE_DIR ${CMAKE_SOURCE_DIR}/build/OrvelMendkit CACHE PATH "Staged program folder")

# The small helper programs that tests start live in one folder.
set(OMK_TEST_HELPERS_DIR ${CMAKE_BINARY_DIR}/test-helpers)

# A GoogleTest executable run under Wine as one ctest test.
function(omk_win_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest_main)
  target_link_options(${name} PRIVATE -mconsole)
  target_compile_definitions(${name} PRIVATE OMK_TEST_HELPERS_LINUX="${OMK_TEST_HELPERS_DIR}")
  # Through a runner that also reads GoogleTest's summary (see the script).
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/run-gtest.sh ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${OMK_TEST_TIMEOUT} LABELS windows)
endfunction()

# Adds a GUI program with its version resource, icon and manifest.
# DESCRIPTION is the file description; RC_EXTRA lists further resource scripts.
function(omk_win_program name)
  cmake_parse_arguments(P "CONSOLE" "DESCRIPTION;ICON" "SOURCES;LIBS;RC_EXTRA" ${ARGN})
  set(OMK_RC_NAME ${name})
  set(OMK_RC_DESCRIPTION "${P_DESCRIPTION}")
  set(OMK_RC_ICON ${P_ICON})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}_program.rc)
  configure_file(${CMAKE_SOURCE_DIR}/assets/program.rc.in ${rc} @ONLY)
  add_executable(${name} ${P_SOURCES} ${rc} ${P_RC_EXTRA})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_link_options(${name} PRIVATE -municode)
  if(P_CONSOLE)
    target_link_options(${name} PRIVATE -mconsole)
  else()
    target_link_options(${name} PRIVATE -mwindows)
  endif()
  # The staged program goes without its debugging information (most of the
  # file): smaller to ship, and quicker to start under Wine, which reads the
  # whole image; the build tree keeps the full one for debugging.
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${OMK_STAGE_DIR}
    COMMAND ${CMAKE_OBJCOPY} --strip-debug $<TARGET_FILE:${name}> ${OMK_STAGE_DIR}/$<TARGET_FILE_NAME:${name}>)
endfunction()
