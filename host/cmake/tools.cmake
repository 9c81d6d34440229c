# stepwright-invoke: one native command through the real dispatcher, from a shell.
add_executable(stepwright-invoke ${CMAKE_CURRENT_SOURCE_DIR}/tools/stepwright_invoke.cpp)
target_link_libraries(stepwright-invoke PRIVATE stepwright_core)
target_compile_options(stepwright-invoke PRIVATE -Wall -Wextra)

if(STEPWRIGHT_BUILD_TESTS)
  enable_testing()
  # The tool's own contract: one JSON line and status 0 for any answer, 2 for
  # misuse. Run through sh, so that the emulator (Wine) comes first when there is one.
  set(invoke_tool ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:stepwright-invoke>)
  add_test(NAME stepwright_invoke.answers_errors_as_json
           COMMAND stepwright-invoke Save_Project "{}")
  set_tests_properties(stepwright_invoke.answers_errors_as_json PROPERTIES
    PASS_REGULAR_EXPRESSION "^{\"error\": \"Unknown command `Save_Project`.\"}\n$")
  add_test(NAME stepwright_invoke.decoding_error
           COMMAND stepwright-invoke read_project "{\"path\": 5}")
  set_tests_properties(stepwright_invoke.decoding_error PROPERTIES
    PASS_REGULAR_EXPRESSION
    "^{\"error\": \"invalid args `path` for command `read_project`: invalid type: integer `5`, expected a string\"}\n$")
  # A file's bytes: the command reaches the platform's file reading.
  add_test(NAME stepwright_invoke.file_bytes_of_a_missing_file
           COMMAND stepwright-invoke read_file_bytes "{\"path\": \"missing.shortcut\"}")
  set_tests_properties(stepwright_invoke.file_bytes_of_a_missing_file PROPERTIES
    PASS_REGULAR_EXPRESSION "^{\"error\": \"The selected project could not be opened.\"}\n$")
  # Arguments are UTF-8 text on every platform (on Windows, from the wide command line).
  add_test(NAME stepwright_invoke.non_ascii_arguments
           COMMAND stepwright-invoke "Sävé" "{}")
  set_tests_properties(stepwright_invoke.non_ascii_arguments PROPERTIES
    PASS_REGULAR_EXPRESSION "^{\"error\": \"Unknown command `Sävé`.\"}\n$")
  # "-": the arguments come from standard input.
  add_test(NAME stepwright_invoke.arguments_from_standard_input
           COMMAND sh -c "printf '%s' '{\"path\": 5}' | \"$0\" \"$@\"" ${invoke_tool} read_project -)
  set_tests_properties(stepwright_invoke.arguments_from_standard_input PROPERTIES
    PASS_REGULAR_EXPRESSION
    "^{\"error\": \"invalid args `path` for command `read_project`: invalid type: integer `5`, expected a string\"}\n$")
  foreach(misuse IN ITEMS "only_command" "not_json" "not_an_object" "empty_standard_input")
    if(misuse STREQUAL "only_command")
      set(arguments read_project)
    elseif(misuse STREQUAL "not_json")
      set(arguments read_project "{path")
    elseif(misuse STREQUAL "not_an_object")
      set(arguments read_project "[1]")
    else()
      set(arguments read_project -)
    endif()
    add_test(NAME stepwright_invoke.usage_${misuse}
             COMMAND sh -c "\"$0\" \"$@\" </dev/null; test $? -eq 2" ${invoke_tool} ${arguments})
  endforeach()
endif()
