# The product's version and names, one source for the host and the page:
# config/identity.json. Read before project(), whose version it gives.
set(IDENTITY_FILE ${CMAKE_CURRENT_LIST_DIR}/../../config/identity.json)
file(READ ${IDENTITY_FILE} IDENTITY_JSON)
foreach(name IN ITEMS PRODUCT_NAME APP_VERSION RELEASE_DATE IDENTIFIER PACKAGE_NAME AUTHORS MAINTAINER
                   DESCRIPTION)
  string(JSON IDENTITY_${name} GET "${IDENTITY_JSON}" ${name})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${IDENTITY_FILE})
