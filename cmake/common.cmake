# Settings shared by the Windows build and the native build.

configure_file(${CMAKE_SOURCE_DIR}/cmake/product_version.h.in
               ${CMAKE_BINARY_DIR}/generated/product_version.h @ONLY)
include_directories(${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)

# nlohmann-json is header-only; only its own folder is added, never /usr/include.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/json-include)
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/json-include)

set(OMK_TEST_TIMEOUT 120)

# Compiler cache, shared by every checkout on this machine: paths below the
# source folder are made relative, so two checkouts of the same code share
# their results.
find_program(OMK_CCACHE ccache)
if(OMK_CCACHE)
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${OMK_CCACHE})
  endforeach()
endif()
