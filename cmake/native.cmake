# Native Linux build of the code that needs no Windows API, with sanitizers,
# for fast tests, fuzzers and the local stand-in server.
set(OMK_SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_compile_options(-Wall -Wextra -g ${OMK_SANITIZE})
add_link_options(${OMK_SANITIZE})

include(${CMAKE_CURRENT_LIST_DIR}/tests.cmake)

find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

# libFuzzer needs clang; with another compiler the fuzz targets are left out.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(OMK_HAVE_FUZZER ON)
else()
  set(OMK_HAVE_FUZZER OFF)
endif()

function(omk_native_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  omk_add_test(${name} LABELS native COMMAND $<TARGET_FILE:${name}>)
endfunction()

# A libFuzzer target; its seed corpus lives in the folder CORPUS.
function(omk_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT OMK_HAVE_FUZZER)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  # A short smoke run from the seed corpus as part of the tests; new inputs go
  # to a folder of the build, never into the committed corpus.
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${out})
  omk_add_test(${name}_smoke LABELS native fuzz
    CHECK "5000 runs from the seed corpus" EXPECT "^Done [1-9][0-9]* runs"
    COMMAND $<TARGET_FILE:${name}> -runs=5000 ${out} ${F_CORPUS})
endfunction()
