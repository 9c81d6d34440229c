# The Windows application `stepwright.exe`: the WebView2 shell, start-up, and
# the resources (icon group, version resource, manifest). A program of the GUI
# subsystem; WebView2Loader.dll from the SDK goes beside it, where the shell
# loads it (cmake/webview2_sdk.cmake finds both).
enable_language(RC)

set(WINDOWS_RESOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR}/resources/windows)
set(WINDOWS_MANIFEST ${WINDOWS_RESOURCES_DIR}/stepwright.manifest)
# The company of the version resource is the identifier's middle name
# ("com.quillmoor.stepwright": "quillmoor").
string(REGEX REPLACE "^[^.]+\\.([^.]+)\\..*$" "\\1" WINDOWS_COMPANY ${IDENTITY_IDENTIFIER})

# The icon group: the six committed pictures (host/resources/icons), each a
# 32-bit image, put together by ImageMagick.
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
set(WINDOWS_ICON ${CMAKE_CURRENT_BINARY_DIR}/generated/stepwright.ico)
set(WINDOWS_ICON_PICTURES)
foreach(size 16 24 32 48 64 256)
  list(APPEND WINDOWS_ICON_PICTURES ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${WINDOWS_ICON}
  COMMAND ${IMAGEMAGICK_CONVERT} ${WINDOWS_ICON_PICTURES} ${WINDOWS_ICON}
  DEPENDS ${WINDOWS_ICON_PICTURES}
  VERBATIM)
set(WINDOWS_RESOURCE_SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/generated/stepwright.rc)
configure_file(${WINDOWS_RESOURCES_DIR}/stepwright.rc.in ${WINDOWS_RESOURCE_SCRIPT} @ONLY)
set_source_files_properties(${WINDOWS_RESOURCE_SCRIPT} PROPERTIES
  OBJECT_DEPENDS "${WINDOWS_ICON};${WINDOWS_MANIFEST}")

# The WebView2 shell. The SDK's headers are the system's to the compiler (no
# warnings of ours for them), with the one shim mingw-w64 needs.
file(GLOB SHELL_SOURCES CONFIGURE_DEPENDS src/shell/win32/*.cpp)
add_library(stepwright_shell STATIC ${SHELL_SOURCES})
target_include_directories(stepwright_shell SYSTEM PUBLIC ${WEBVIEW2_INCLUDE_DIR}
                                                          src/shell/win32/sdk_shim)
target_link_libraries(stepwright_shell PUBLIC stepwright_shell_common ole32 oleaut32 uuid
                                              shell32 shlwapi user32 dwmapi advapi32)
target_compile_options(stepwright_shell PRIVATE -Wall -Wextra)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
# WIN32: the GUI subsystem; mingw-w64 still enters through main(), as on Linux.
add_executable(stepwright WIN32 ${APP_SOURCES} ${WINDOWS_RESOURCE_SCRIPT})
target_link_libraries(stepwright PRIVATE stepwright_shell)
target_compile_options(stepwright PRIVATE -Wall -Wextra)
add_custom_command(TARGET stepwright POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEBVIEW2_LOADER} $<TARGET_FILE_DIR:stepwright>
  VERBATIM)
