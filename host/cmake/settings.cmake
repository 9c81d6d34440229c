# The build-time settings: config/settings.json, each value overridable by an
# environment variable of the same name when CMake configures.
file(READ ${REPO_ROOT}/config/settings.json SETTINGS_JSON)
set(SETTING_NAMES
  FLOWKILN_BACKEND_URL FLOWKILN_BACKEND_PUBLISHABLE_KEY
  FLOWKILN_SIGNING_ENDPOINT FLOWKILN_SIGNING_ORIGIN
  FLOWKILN_PRODUCT_SITE_URL FLOWKILN_SIGN_IN_SENDER)
foreach(name IN LISTS SETTING_NAMES)
  if(DEFINED ENV{${name}})
    set(${name} "$ENV{${name}}")
  else()
    string(JSON ${name} GET "${SETTINGS_JSON}" ${name})
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${REPO_ROOT}/config/settings.json)
set(SETTINGS_HEADER ${CMAKE_CURRENT_BINARY_DIR}/generated/build_settings.hpp)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.hpp.in ${SETTINGS_HEADER} @ONLY)
