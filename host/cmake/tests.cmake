# The unit tests: every host/tests/*.cpp plus those of this platform
# (tests/<platform>/) in one GoogleTest executable over the portable half, and
# the shell's neutral half in another. Both build and run on every platform.
include(GoogleTest)
enable_testing()

# Under an emulator (Wine) one start per executable, not one per test: the
# emulator's start-up would dominate the run. A hang there fails its test
# after five minutes instead of holding the whole run.
function(add_unit_tests target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT 300)
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

file(GLOB TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
add_executable(stepwright_tests ${TEST_SOURCES} ${PLATFORM_TEST_SOURCES})
target_link_libraries(stepwright_tests PRIVATE stepwright_core GTest::gtest GTest::gmock GTest::gtest_main
                                               ${PLATFORM_TEST_LIBRARIES})
target_include_directories(stepwright_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_compile_options(stepwright_tests PRIVATE -Wall -Wextra)
add_unit_tests(stepwright_tests)

file(GLOB SHELL_TEST_SOURCES CONFIGURE_DEPENDS src/shell/tests/*.cpp)
add_executable(stepwright_shell_tests ${SHELL_TEST_SOURCES})
target_link_libraries(stepwright_shell_tests PRIVATE stepwright_shell_common GTest::gtest GTest::gmock GTest::gtest_main)
target_compile_options(stepwright_shell_tests PRIVATE -Wall -Wextra)
# The page's side of the bridge, which a test holds to the host's.
target_compile_definitions(stepwright_shell_tests PRIVATE
  STEPWRIGHT_BRIDGE_TS="${REPO_ROOT}/ui/host/bridge.ts")
add_unit_tests(stepwright_shell_tests)

# The GTK shell's own logic, which needs no display.
if(STEPWRIGHT_BUILD_APP AND STEPWRIGHT_SHELL STREQUAL "gtk")
  file(GLOB GTK_SHELL_TEST_SOURCES CONFIGURE_DEPENDS src/shell/gtk/tests/*.cpp)
  add_executable(stepwright_gtk_shell_tests ${GTK_SHELL_TEST_SOURCES})
  target_link_libraries(stepwright_gtk_shell_tests PRIVATE stepwright_shell GTest::gtest
                                                           GTest::gtest_main)
  target_compile_options(stepwright_gtk_shell_tests PRIVATE -Wall -Wextra)
  add_unit_tests(stepwright_gtk_shell_tests)
endif()

# The Windows shell: its glue against a stand-in of the web view, and the real
# executable (cmake/shell_win32_tests.cmake); both under Wine with a display.
if(STEPWRIGHT_BUILD_APP AND STEPWRIGHT_SHELL STREQUAL "win32")
  include(cmake/shell_win32_tests.cmake)
endif()
