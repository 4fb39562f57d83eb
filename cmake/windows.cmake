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

include(${CMAKE_CURRENT_LIST_DIR}/tests.cmake)

# Every executable of this build reports an end through std::terminate where
# the test runner sees it, services included (see the unit and the runner).
add_library(omk_terminate_report OBJECT ${CMAKE_SOURCE_DIR}/platform/win/TerminateReport.cpp)
link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:omk_terminate_report>")

# A GoogleTest executable run under Wine as one ctest test. WINDOWS_VERSION
# sets the Windows version Wine reports to it, for tests that need one.
function(omk_win_test name)
  cmake_parse_arguments(T "" "WINDOWS_VERSION" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest_main)
  target_link_options(${name} PRIVATE -mconsole)
  target_compile_definitions(${name} PRIVATE OMK_TEST_HELPERS_LINUX="${OMK_TEST_HELPERS_DIR}")
  set(version)
  if(T_WINDOWS_VERSION)
    set(version WINDOWS_VERSION ${T_WINDOWS_VERSION})
  endif()
  omk_add_test(${name} WINE ${version} LABELS windows COMMAND $<TARGET_FILE:${name}>)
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
  omk_delay_imports(${name})
  # Sections at page boundaries in the file as in memory: Wine then maps the
  # program from its file and reads only the pages it touches, instead of
  # copying the whole image into the working set at the start.
  target_link_options(${name} PRIVATE -municode -Wl,--file-alignment=4096)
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

# Libraries loaded when one of their functions is first called, not at a
# program's start (platform/win/delay): omk_make_delay_stubs turns a list of
# them into an object of call stubs, which take the place of those functions'
# import-library entries in the programs that link it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=libwininet.a
                OUTPUT_VARIABLE OMK_CROSS_WININET OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(OMK_CROSS_LIB_DIR ${OMK_CROSS_WININET} DIRECTORY)
find_program(OMK_CROSS_NM NAMES i686-w64-mingw32-nm REQUIRED)

function(omk_make_delay_stubs name list)
  set(stubs ${CMAKE_BINARY_DIR}/delay/${name}.S)
  set(object ${CMAKE_BINARY_DIR}/delay/${name}.obj)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delay
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/platform/win/delay/make_delay_stubs.py
            ${list} ${OMK_CROSS_NM} ${OMK_CROSS_LIB_DIR} ${stubs}
    COMMAND ${CMAKE_C_COMPILER} -c ${stubs} -o ${object}
    DEPENDS ${list} ${CMAKE_SOURCE_DIR}/platform/win/delay/make_delay_stubs.py
    COMMENT "Stubs of the libraries of ${name}")
  add_custom_target(${name} DEPENDS ${object})
  set_property(TARGET ${name} PROPERTY OMK_OBJECT ${object})
endfunction()

omk_make_delay_stubs(omk_delay_stubs ${CMAKE_SOURCE_DIR}/platform/win/delay/DelayedImports.txt)

# Links target with the stubs of a list (by default the programs' list).
function(omk_delay_imports target)
  set(stubs omk_delay_stubs)
  if(ARGC GREATER 1)
    set(stubs ${ARGV1})
  endif()
  get_property(object TARGET ${stubs} PROPERTY OMK_OBJECT)
  target_sources(${target} PRIVATE ${object})
  set_source_files_properties(${object} TARGET_DIRECTORY ${target}
                              PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  add_dependencies(${target} ${stubs})
endfunction()
