# The one place where the build picks its platform. Everything else is shared:
#   src/platform/<platform>/  the platform files behind src/platform/*.hpp
#   tests/<platform>/         tests of behaviour only that platform shows
#   STEPWRIGHT_SHELL          the window and web view: cmake/shell_<name>.cmake
#                             (src/shell/<name>/); on Windows only when the
#                             WebView2 SDK has been restored (cmake/webview2_sdk.cmake)
if(WIN32)
  set(STEPWRIGHT_PLATFORM windows)
  include(cmake/webview2_sdk.cmake)
  set(STEPWRIGHT_SHELL "")
  if(WEBVIEW2_SDK_FOUND)
    set(STEPWRIGHT_SHELL win32)
  endif()
  # WinHTTP for signing, CNG for hashing, the shell for the wide command line.
  set(PLATFORM_LIBRARIES winhttp bcrypt shell32)
  set(PLATFORM_TEST_LIBRARIES ws2_32)  # the tests' local HTTP server
  # Debian has no Brotli for mingw-w64: the page's files are stored as they are.
  set(ASSET_TABLE_FORM --stored)
  # Self-contained executables: no compiler run-time DLLs to find beside them.
  add_link_options(-static)

  # nlohmann/json is header-only: its Debian headers, without the rest of the
  # build machine's /usr/include.
  set(JSON_INCLUDE_DIR ${CMAKE_CURRENT_BINARY_DIR}/json-include)
  file(MAKE_DIRECTORY ${JSON_INCLUDE_DIR})
  file(CREATE_LINK /usr/include/nlohmann ${JSON_INCLUDE_DIR}/nlohmann SYMBOLIC)
  add_library(stepwright_json INTERFACE)
  target_include_directories(stepwright_json SYSTEM INTERFACE ${JSON_INCLUDE_DIR})

  # GoogleTest from Debian's source package, built with this compiler.
  if(STEPWRIGHT_BUILD_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
else()
  set(STEPWRIGHT_PLATFORM linux)
  set(STEPWRIGHT_SHELL gtk)
  find_package(nlohmann_json 3 REQUIRED)
  add_library(stepwright_json INTERFACE)
  target_link_libraries(stepwright_json INTERFACE nlohmann_json::nlohmann_json)
  find_package(CURL REQUIRED)
  pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlidec libbrotlienc)
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)
  set(PLATFORM_LIBRARIES CURL::libcurl PkgConfig::BROTLI OpenSSL::Crypto)
  set(PLATFORM_TEST_LIBRARIES)
  set(ASSET_TABLE_FORM)
  if(STEPWRIGHT_BUILD_TESTS)
    find_package(GTest REQUIRED)
  endif()
endif()

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/${STEPWRIGHT_PLATFORM}/*.cpp)
file(GLOB PLATFORM_TEST_SOURCES CONFIGURE_DEPENDS tests/${STEPWRIGHT_PLATFORM}/*.cpp)
