# Helpers that give every module and test the same warnings, sanitizers and
# output folders.

set(SUITE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wcast-align -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
if(SUITE_WERROR)
  list(APPEND SUITE_WARNINGS -Werror)
endif()

if(SUITE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# suite_warnings(target): the project's warning set, for our own code only.
function(suite_warnings target)
  target_compile_options(${target} PRIVATE ${SUITE_WARNINGS})
endfunction()

# suite_test(NAME name SOURCES ... LIBS ... [QT])
# One GoogleTest executable; its cases are discovered at test time so that a
# sanitizer build does not run them while building. QT runs it on Qt's
# offscreen platform.
function(suite_test)
  cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  suite_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(env "SUITE_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "SUITE_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(T_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(SUITE_SANITIZE)
    # Leaks inside system libraries (the font configuration cache that Qt
    # fills once per process) are not ours; cmake/lsan.supp names them.
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  # The environment goes through env(1) as the test's launcher: the
  # ENVIRONMENT property of gtest_discover_tests (CMake 3.25) splits a list of
  # variables into separate properties and so loses all but the first.
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;${env}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 600)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/ResourceCompiler.cmake)
