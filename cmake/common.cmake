# Settings shared by the Windows build and the native build.

configure_file(${CMAKE_SOURCE_DIR}/cmake/product_version.h.in
               ${CMAKE_BINARY_DIR}/generated/product_version.h @ONLY)
include_directories(${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)

# nlohmann-json is header-only; only its own folder is added, never /usr/include.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/json-include)
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/json-include)

set(OMK_TEST_TIMEOUT 120)
