# tavo_add_test(<name> LABEL <label>... SOURCES ... [LIBS ...] [ENV VAR=value ...] [TIMEOUT s])
# Builds one GoogleTest executable and registers it with ctest, labelled
# with the folder under test (the first folder below tests/) and with the
# LABELs, names that stay in use for groups of tests across folders. The
# environment every test gets (offscreen Qt, SDL dummy audio, a private
# runtime folder) is set by scripts/test.
function(tavo_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "LABEL;SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "tavo_add_test(${name}) needs a LABEL")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Sanitized code runs a few times slower.
  if(TAVO_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  # White-box tests also reach the private headers of what they link.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  file(RELATIVE_PATH below ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${below}")
  set(labels ${folder} ${T_LABEL})
  list(REMOVE_DUPLICATES labels)
  set_tests_properties(${name} PROPERTIES
    LABELS "${labels}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "TAVO_BUILD_DIR=${CMAKE_BINARY_DIR};TAVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};${T_ENV}")
  foreach(label IN LISTS labels)
    if(label IN_LIST TAVO_SANITIZED_LABELS)
      add_dependencies(tavo_sanitized_tests ${name})
      break()
    endif()
  endforeach()
endfunction()
