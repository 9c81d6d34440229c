# The Windows shell's tests, run under Wine by scripts/test-windows.sh, which
# gives them a display (Xvfb) and a fresh prefix without the WebView2 runtime.
#   stepwright_win32_shell_tests  the glue against a stand-in of the web view
#   stepwright_exe.*              the real executable: its command line, and the
#                                 missing-runtime dialog read from the window
file(GLOB WIN32_SHELL_TEST_SOURCES CONFIGURE_DEPENDS src/shell/win32/tests/*_test.cpp
     src/shell/win32/tests/web_view_stand_in.cpp)
add_executable(stepwright_win32_shell_tests ${WIN32_SHELL_TEST_SOURCES})
target_link_libraries(stepwright_win32_shell_tests PRIVATE stepwright_shell GTest::gtest
                                                           GTest::gtest_main)
target_compile_options(stepwright_win32_shell_tests PRIVATE -Wall -Wextra)
add_unit_tests(stepwright_win32_shell_tests)

# Reads a dialog's texts from its window, and presses OK.
add_executable(dialog_reader src/shell/win32/tests/dialog_reader.cpp)
target_compile_options(dialog_reader PRIVATE -Wall -Wextra)

# Reads an executable's version resource, icon group and manifest.
add_executable(resource_reader src/shell/win32/tests/resource_reader.cpp)
target_link_libraries(resource_reader PRIVATE version shell32)
target_compile_options(resource_reader PRIVATE -Wall -Wextra)

# The executable's resources: the version resource, the icons and the manifest.
add_test(NAME stepwright_exe.resources COMMAND resource_reader $<TARGET_FILE:stepwright>)
set_tests_properties(stepwright_exe.resources PROPERTIES PASS_REGULAR_EXPRESSION
  "^FileVersion numbers: ${PROJECT_VERSION}.0\r?\nProductVersion numbers: ${PROJECT_VERSION}.0\r?\nTranslation: 0x0000 0x04B0\r?\nCompanyName: ${WINDOWS_COMPANY}\r?\nFileDescription: ${IDENTITY_PRODUCT_NAME}\r?\nProductName: ${IDENTITY_PRODUCT_NAME}\r?\nFileVersion: ${IDENTITY_APP_VERSION}\r?\nProductVersion: ${IDENTITY_APP_VERSION}\r?\nicons: 16x16/32 24x24/32 32x32/32 48x48/32 64x64/32 256x256/32\r?\nmanifest names [^\n]*: yes\r?\nmanifest names [^\n]*: yes\r?\nmanifest names [^\n]*: yes\r?\n$")

# The command line, as on Linux (the shared code), from a program of the GUI subsystem.
add_test(NAME stepwright_exe.version COMMAND stepwright --version)
set_tests_properties(stepwright_exe.version PROPERTIES
  PASS_REGULAR_EXPRESSION "^${IDENTITY_PRODUCT_NAME} ${IDENTITY_APP_VERSION}\n$")
add_test(NAME stepwright_exe.help COMMAND stepwright --help)
set_tests_properties(stepwright_exe.help PROPERTIES
  PASS_REGULAR_EXPRESSION
  "^Usage: ${IDENTITY_PACKAGE_NAME} \\[LINK\\]\n.*  --version  print the version and exit\n$")
add_test(NAME stepwright_exe.unknown_option
         COMMAND sh -c "\"$0\" \"$@\" 2>&1; test $? -eq 2"
                 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:stepwright> --bogus)
set_tests_properties(stepwright_exe.unknown_option PROPERTIES
  PASS_REGULAR_EXPRESSION "^Unknown option: --bogus\nUsage: ")

# Started without the runtime: the missing-runtime task dialog, then the line and 101.
add_test(NAME stepwright_exe.missing_runtime
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/src/shell/win32/tests/missing_runtime_test.sh
                 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:stepwright>
                 $<TARGET_FILE:dialog_reader>)
set_tests_properties(stepwright_exe.missing_runtime PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
