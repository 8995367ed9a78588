# Windows tests under Wine, many at once: each ctest entry runs in a Wine
# prefix and on an Xvfb display of its own (scripts/wine-test), the prefix
# a copy of one template made once per run by the fixture below.
#
#   tarvik_wine_test(NAME COMMAND PROGRAM [ARG...] [SHARDS N | SUITES GROUP...]
#                    [DISPLAY] [LABELS L...] [TIMEOUT S] [COST S]
#                    [ENVIRONMENT VAR=VALUE...])
#
# SHARDS N splits a Google Test program into N entries NAME/1 ... NAME/N,
# each running every Nth test (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX).
# SUITES splits it by whole test suites, for programs whose tests share a
# window or a summary from one test to the next: an entry NAME/1 ... per
# GROUP ("SuiteA:SuiteB", each suite's tests in their own order), and
# NAME/rest for every suite that no group names. DISPLAY gives the entry an
# Xvfb display. COST (about its seconds) starts the longer entries first
# on a first run, before ctest has timed them.
set(TARVIK_WINE_RUNNER ${PROJECT_SOURCE_DIR}/scripts/wine-test)
set(TARVIK_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)

add_test(NAME wine_template COMMAND ${TARVIK_WINE_RUNNER} --template ${TARVIK_WINE_TEMPLATE})
set_tests_properties(wine_template PROPERTIES FIXTURES_SETUP wine_template LABELS unit TIMEOUT 300)
add_test(NAME wine_template_removed COMMAND ${CMAKE_COMMAND} -E rm -rf ${TARVIK_WINE_TEMPLATE})
set_tests_properties(wine_template_removed PROPERTIES FIXTURES_CLEANUP wine_template LABELS unit)

function(tarvik_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "DISPLAY" "SHARDS;TIMEOUT;COST" "COMMAND;LABELS;ENVIRONMENT;SUITES")
  if(NOT arg_SHARDS)
    set(arg_SHARDS 1)
  endif()
  set(runner ${TARVIK_WINE_RUNNER})
  if(arg_DISPLAY)
    list(APPEND runner --display)
  endif()
  set(environment TARVIK_WINE_TEMPLATE=${TARVIK_WINE_TEMPLATE} ${arg_ENVIRONMENT})
  set(tests)
  if(arg_SUITES)
    set(shard 0)
    set(named)
    foreach(group IN LISTS arg_SUITES)
      math(EXPR shard "${shard} + 1")
      string(REPLACE ":" ".*:" filter "${group}.*")
      list(APPEND named ${filter})
      add_test(NAME ${name}/${shard} COMMAND ${runner} ${arg_COMMAND} --gtest_filter=${filter})
      list(APPEND tests ${name}/${shard})
    endforeach()
    list(JOIN named ":" named)
    add_test(NAME ${name}/rest COMMAND ${runner} ${arg_COMMAND} --gtest_filter=-${named})
    list(APPEND tests ${name}/rest)
    set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${environment}")
  else()
    foreach(shard RANGE 1 ${arg_SHARDS})
      set(test ${name})
      set(shard_environment ${environment})
      if(arg_SHARDS GREATER 1)
        set(test ${name}/${shard})
        math(EXPR index "${shard} - 1")
        list(APPEND shard_environment GTEST_TOTAL_SHARDS=${arg_SHARDS} GTEST_SHARD_INDEX=${index})
      endif()
      add_test(NAME ${test} COMMAND ${runner} ${arg_COMMAND})
      set_tests_properties(${test} PROPERTIES ENVIRONMENT "${shard_environment}")
      list(APPEND tests ${test})
    endforeach()
  endif()
  set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED wine_template)
  if(arg_LABELS)
    set_tests_properties(${tests} PROPERTIES LABELS "${arg_LABELS}")
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${tests} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_COST)
    set_tests_properties(${tests} PROPERTIES COST ${arg_COST})
  endif()
endfunction()
