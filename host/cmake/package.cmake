# The Debian package (CPack's DEB generator), built by scripts/package.sh: the
# install rules of cmake/shell_gtk.cmake under /usr, the manual pages, the
# copyright file and the changelog. Its dependencies come from the executables'
# linked libraries (dpkg-shlibdeps). No maintainer scripts: the desktop
# database and the icon cache are refreshed by the triggers of
# desktop-file-utils and hicolor-icon-theme.
string(TOLOWER ${IDENTITY_PRODUCT_NAME} DEB_PACKAGE_NAME)
set(DEB_MAINTAINER ${IDENTITY_MAINTAINER})
string(SUBSTRING ${IDENTITY_RELEASE_DATE} 0 4 RELEASE_YEAR)
execute_process(COMMAND date -u -R -d ${IDENTITY_RELEASE_DATE}
                OUTPUT_VARIABLE RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(PACKAGE_FILES_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/package)
configure_file(${APP_RESOURCES_DIR}/copyright.in ${PACKAGE_FILES_DIR}/copyright @ONLY)
configure_file(${APP_RESOURCES_DIR}/changelog.in ${PACKAGE_FILES_DIR}/changelog @ONLY)
foreach(page IN ITEMS stepwright.1 stepwright-invoke.1)
  configure_file(${APP_RESOURCES_DIR}/man/${page}.in ${PACKAGE_FILES_DIR}/${page} @ONLY)
endforeach()
# Debian's form of the changelog and the manual pages: compressed at the highest
# level, without a name or time stamp.
set(COMPRESSED_FILES)
foreach(file IN ITEMS changelog stepwright.1 stepwright-invoke.1)
  add_custom_command(
    OUTPUT ${PACKAGE_FILES_DIR}/${file}.gz
    COMMAND gzip -9nfk ${PACKAGE_FILES_DIR}/${file}
    DEPENDS ${PACKAGE_FILES_DIR}/${file}
    VERBATIM)
  list(APPEND COMPRESSED_FILES ${PACKAGE_FILES_DIR}/${file}.gz)
endforeach()
add_custom_target(package_files ALL DEPENDS ${COMPRESSED_FILES})
install(FILES ${PACKAGE_FILES_DIR}/copyright ${PACKAGE_FILES_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${DEB_PACKAGE_NAME})
install(FILES ${PACKAGE_FILES_DIR}/stepwright.1.gz ${PACKAGE_FILES_DIR}/stepwright-invoke.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${DEB_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${IDENTITY_APP_VERSION})
set(CPACK_PACKAGE_VENDOR ${IDENTITY_AUTHORS})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # name_version_architecture.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FLOWKILN_PRODUCT_SITE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build Apple Shortcuts on a PC and transfer them to iPhone")
# Lines of fewer than 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "${IDENTITY_PRODUCT_NAME} is a desktop application for building Apple Shortcuts, the
automations of the Shortcuts app on iPhone, with a keyboard, a mouse and a
big screen. You assemble a shortcut in a visual editor from a catalogue of
actions, refer to earlier results by name and choose how the shortcut
receives its input.

${IDENTITY_PRODUCT_NAME} compiles and validates the shortcut and saves it as an unsigned
shortcut file, or, once you sign in, has it signed and staged in your cloud
account for your iPhone. Without an account the whole editor, import, export
and validation work locally.")
include(CPack)
