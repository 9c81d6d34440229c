# The Windows installer's names: config/identity.json and the product site,
# written for NSIS into generated/installer/identity.nsh, which
# scripts/installer.sh hands to makensis with installer/flowkiln.nsi.
set(INSTALLER_IDENTITY ${CMAKE_CURRENT_BINARY_DIR}/generated/installer/identity.nsh)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/installer/identity.nsh.in ${INSTALLER_IDENTITY} @ONLY)
