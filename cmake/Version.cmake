# The version as the programs and the release show it, from project(VERSION)
# and TARVIK_STAGE: tarvik_version.h (target tarvik_version) for the code and
# the resource script, and the manifest, both in the build's generated/.

if(TARVIK_STAGE)
  set(TARVIK_VERSION_TEXT "${PROJECT_VERSION} ${TARVIK_STAGE}")
  set(TARVIK_VERSION_FLAGS VS_FF_PRERELEASE)
else()
  set(TARVIK_VERSION_TEXT "${PROJECT_VERSION}")
  set(TARVIK_VERSION_FLAGS 0)
endif()
string(TOLOWER "${TARVIK_VERSION_TEXT}" TARVIK_VERSION_TEXT_LOWER)

set(TARVIK_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tarvik_version.h.in ${TARVIK_GENERATED_DIR}/tarvik_version.h @ONLY)
add_library(tarvik_version INTERFACE)
target_include_directories(tarvik_version INTERFACE ${TARVIK_GENERATED_DIR})
