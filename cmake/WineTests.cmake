# Windows tests under Wine, many at once: each ctest entry runs in a Wine
# prefix and on an Xvfb display of its own (scripts/wine-test), the prefix
# a copy of one template made once per run by the fixture below.
#
#   tarvik_wine_test(NAME COMMAND PROGRAM [ARG...] [SHARDS N] [DISPLAY]
#                    [LABELS L...] [TIMEOUT S] [ENVIRONMENT VAR=VALUE...])
#
# SHARDS N splits a Google Test program into N entries NAME/1 ... NAME/N,
# each running every Nth test (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX);
# DISPLAY gives the entry an Xvfb display.
set(TARVIK_WINE_RUNNER ${PROJECT_SOURCE_DIR}/scripts/wine-test)
set(TARVIK_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)

add_test(NAME wine_template COMMAND ${TARVIK_WINE_RUNNER} --template ${TARVIK_WINE_TEMPLATE})
set_tests_properties(wine_template PROPERTIES FIXTURES_SETUP wine_template LABELS unit TIMEOUT 300)
add_test(NAME wine_template_removed COMMAND ${CMAKE_COMMAND} -E rm -rf ${TARVIK_WINE_TEMPLATE})
set_tests_properties(wine_template_removed PROPERTIES FIXTURES_CLEANUP wine_template LABELS unit)

function(tarvik_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "DISPLAY" "SHARDS;TIMEOUT" "COMMAND;LABELS;ENVIRONMENT")
  if(NOT arg_SHARDS)
    set(arg_SHARDS 1)
  endif()
  set(runner ${TARVIK_WINE_RUNNER})
  if(arg_DISPLAY)
    list(APPEND runner --display)
  endif()
  set(environment TARVIK_WINE_TEMPLATE=${TARVIK_WINE_TEMPLATE} ${arg_ENVIRONMENT})
  foreach(shard RANGE 1 ${arg_SHARDS})
    set(test ${name})
    set(shard_environment ${environment})
    if(arg_SHARDS GREATER 1)
      set(test ${name}/${shard})
      math(EXPR index "${shard} - 1")
      list(APPEND shard_environment GTEST_TOTAL_SHARDS=${arg_SHARDS} GTEST_SHARD_INDEX=${index})
    endif()
    add_test(NAME ${test} COMMAND ${runner} ${arg_COMMAND})
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine_template
      ENVIRONMENT "${shard_environment}")
    if(arg_LABELS)
      set_tests_properties(${test} PROPERTIES LABELS "${arg_LABELS}")
    endif()
    if(arg_TIMEOUT)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
  endforeach()
endfunction()
