# How a test is built and registered, written once.
#
#   dayloom_add_test(<program> GTEST|QTEST
#                    SOURCES <file>... [LIBRARIES <target>...]
#                    [DEFINITIONS <NAME=value>...] [DEPENDS <target>...]
#                    [NAME <test>] [NO_RUN]
#                    [TIMEOUT <seconds>] [LABELS <label>...] [ENVIRONMENT <VAR=value>...])
#
# Builds <program> from SOURCES, linked with LIBRARIES and dayloom_warnings
# (GTEST adds GTest::gtest_main, QTEST Qt6::Test), and registers it with the
# environment every test runs in (DAYLOOM_TEST_ENV), plus ENVIRONMENT:
#   GTEST  each test case on its own (gtest_discover_tests: Suite.Case);
#   QTEST  one test, NAME (default <program>), that runs the program; NO_RUN
#          leaves that out, for a program run several ways by
#          dayloom_add_test_run().
# DEPENDS are programs the test starts (their path goes in DEFINITIONS).
#
#   dayloom_add_test_run(<test> COMMAND <program or command> [<arg>...]
#                        [TIMEOUT <seconds>] [LABELS <label>...] [ENVIRONMENT <VAR=value>...])
#
# One test that runs a command in DAYLOOM_TEST_ENV plus ENVIRONMENT.

function(dayloom_add_test_run name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "COMMAND;LABELS;ENVIRONMENT")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_COMMAND)
    message(FATAL_ERROR "dayloom_add_test_run(${name}): COMMAND is needed; unknown: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set(env ${DAYLOOM_TEST_ENV} ${arg_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
  endif()
endfunction()

function(dayloom_add_test program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GTEST;QTEST;NO_RUN" "NAME;TIMEOUT"
                        "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;LABELS;ENVIRONMENT")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
    message(FATAL_ERROR "dayloom_add_test(${program}): SOURCES are needed; unknown: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_GTEST STREQUAL arg_QTEST)
    message(FATAL_ERROR "dayloom_add_test(${program}): say GTEST or QTEST, one of them")
  endif()
  if(arg_GTEST AND (arg_NAME OR arg_NO_RUN))
    message(FATAL_ERROR "dayloom_add_test(${program}): GoogleTest cases are named by their suites; no NAME or NO_RUN")
  endif()

  # Every test program speaks the interface language of its environment.
  add_executable(${program} ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/tests/common/TestTranslations.cpp)
  target_link_libraries(${program} PRIVATE ${arg_LIBRARIES} dayloom_i18n dayloom_warnings)
  if(arg_GTEST)
    target_compile_definitions(${program} PRIVATE DAYLOOM_TEST_GTEST)
  endif()
  if(arg_DEFINITIONS)
    target_compile_definitions(${program} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_DEPENDS)
    add_dependencies(${program} ${arg_DEPENDS})
  endif()

  if(arg_GTEST)
    target_link_libraries(${program} PRIVATE GTest::gtest_main)
    # gtest_discover_tests() flattens list values given as PROPERTIES, so of
    # an environment of several variables only the first would arrive. The
    # discovered cases get their properties from a script of ours instead,
    # read by ctest after the discovery's own.
    gtest_discover_tests(${program} TEST_LIST ${program}_TESTS)
    set(env ${DAYLOOM_TEST_ENV} ${arg_ENVIRONMENT})
    set(properties "ENVIRONMENT [==[${env}]==]")
    if(arg_TIMEOUT)
      string(APPEND properties " TIMEOUT ${arg_TIMEOUT}")
    endif()
    if(arg_LABELS)
      string(APPEND properties " LABELS [==[${arg_LABELS}]==]")
    endif()
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${program}_properties.cmake)
    file(WRITE ${script} "if(${program}_TESTS)\n  set_tests_properties(\${${program}_TESTS} PROPERTIES ${properties})\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  else()
    target_link_libraries(${program} PRIVATE Qt6::Test)
    if(NOT arg_NO_RUN)
      if(NOT arg_NAME)
        set(arg_NAME ${program})
      endif()
      set(run ${arg_NAME} COMMAND ${program})
      foreach(key TIMEOUT LABELS ENVIRONMENT)
        if(arg_${key})
          list(APPEND run ${key} ${arg_${key}})
        endif()
      endforeach()
      dayloom_add_test_run(${run})
    endif()
  endif()
endfunction()
