# The build-time settings and the product's identity (cmake/identity.cmake).
# The settings: config/settings.json (or the file named by the
# environment variable FLOWKILN_SETTINGS_FILE), each value overridable by an
# environment variable of the same name when CMake configures.
if(DEFINED ENV{FLOWKILN_SETTINGS_FILE})
  get_filename_component(SETTINGS_FILE "$ENV{FLOWKILN_SETTINGS_FILE}" ABSOLUTE BASE_DIR ${REPO_ROOT})
else()
  set(SETTINGS_FILE ${REPO_ROOT}/config/settings.json)
endif()
file(READ ${SETTINGS_FILE} SETTINGS_JSON)
set(SETTING_NAMES
  FLOWKILN_BACKEND_URL FLOWKILN_BACKEND_PUBLISHABLE_KEY
  FLOWKILN_SIGNING_ENDPOINT FLOWKILN_SIGNING_ORIGIN
  FLOWKILN_PRODUCT_SITE_URL FLOWKILN_SIGN_IN_SENDER)
foreach(name IN LISTS SETTING_NAMES)
  if(DEFINED ENV{${name}})
    set(${name} "$ENV{${name}}")
  else()
    string(JSON ${name} ERROR_VARIABLE missing GET "${SETTINGS_JSON}" ${name})
    if(missing)
      set(${name} "")
    endif()
  endif()
  if("${${name}}" STREQUAL "")
    message(FATAL_ERROR "The build setting ${name} is not set.")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SETTINGS_FILE})
set(SETTINGS_HEADER ${CMAKE_CURRENT_BINARY_DIR}/generated/build_settings.hpp)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.hpp.in ${SETTINGS_HEADER} @ONLY)
set(IDENTITY_HEADER ${CMAKE_CURRENT_BINARY_DIR}/generated/build_identity.hpp)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_identity.hpp.in ${IDENTITY_HEADER} @ONLY)
