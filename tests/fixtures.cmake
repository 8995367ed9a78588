# The fixture writer (field values in, bytes out), scratch folders and the
# hostile files: one library for the tests, the fuzzer and the benchmarks,
# whichever of them a build makes; and tarvik-seeds DIR, the seed files of
# the fuzzer and the valgrind check, written from it.
add_library(tarvik_fixture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fixture_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hostile_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp)
target_include_directories(tarvik_fixture PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tarvik_fixture PUBLIC tarvik_replay)

add_executable(tarvik-seeds ${PROJECT_SOURCE_DIR}/fuzz/seed_corpus.cpp)
target_link_libraries(tarvik-seeds PRIVATE tarvik_fixture)
# Where the checks and scripts/fuzz look for it, whichever build made it.
set_target_properties(tarvik-seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
