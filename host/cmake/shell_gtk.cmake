# The GTK application `stepwright`: the platform shell, start-up, the embedded
# icon, and the install rules: the executables, the desktop entry that registers
# the "stepwright" deep-link scheme, the icons and the software-centre listing.
enable_language(C)  # the generated resource bundle is C
find_package(PkgConfig REQUIRED)
pkg_check_modules(GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
find_program(GLIB_COMPILE_RESOURCES glib-compile-resources REQUIRED)

set(APP_RESOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR}/resources)
set(ICON_SIZES 16 24 32 48 64 256)

# The icons are committed; with rsvg-convert present they are redrawn from the
# picture whenever it changes.
find_program(RSVG_CONVERT rsvg-convert)
set(ICON_DIR ${APP_RESOURCES_DIR}/icons)
if(RSVG_CONVERT)
  set(ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/icons)
  file(MAKE_DIRECTORY ${ICON_DIR})
endif()
set(ICON_FILES)
foreach(size IN LISTS ICON_SIZES)
  set(icon ${ICON_DIR}/${size}.png)
  if(RSVG_CONVERT)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${APP_RESOURCES_DIR}/flowkiln.svg -o ${icon}
      DEPENDS ${APP_RESOURCES_DIR}/flowkiln.svg
      VERBATIM)
  endif()
  list(APPEND ICON_FILES ${icon})
endforeach()

set(RESOURCES_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/flowkiln_resources.c)
add_custom_command(
  OUTPUT ${RESOURCES_SOURCE}
  COMMAND ${GLIB_COMPILE_RESOURCES} --generate-source --sourcedir=${ICON_DIR}/..
          --sourcedir=${APP_RESOURCES_DIR} --target=${RESOURCES_SOURCE}
          ${APP_RESOURCES_DIR}/flowkiln.gresource.xml
  DEPENDS ${APP_RESOURCES_DIR}/flowkiln.gresource.xml ${ICON_FILES}
  VERBATIM)

# The GTK shell.
file(GLOB SHELL_SOURCES CONFIGURE_DEPENDS src/shell/gtk/*.cpp)
add_library(stepwright_shell STATIC ${SHELL_SOURCES} ${RESOURCES_SOURCE})
target_link_libraries(stepwright_shell PUBLIC stepwright_shell_common PkgConfig::GTK PkgConfig::WEBKIT)
target_compile_options(stepwright_shell PRIVATE -Wall -Wextra)
# The generated resource source is GLib's C; it registers itself at start.
set_source_files_properties(${RESOURCES_SOURCE} PROPERTIES COMPILE_OPTIONS "-w")

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
add_executable(stepwright ${APP_SOURCES})
# The resource bundle registers itself from a constructor; keep it linked in.
target_link_libraries(stepwright PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,stepwright_shell>")
target_compile_options(stepwright PRIVATE -Wall -Wextra)

include(GNUInstallDirs)
# Directories as Debian has them, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS stepwright stepwright-invoke RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry carries the names of config/identity.json.
set(DESKTOP_ENTRY ${CMAKE_CURRENT_BINARY_DIR}/generated/${IDENTITY_IDENTIFIER}.desktop)
configure_file(${APP_RESOURCES_DIR}/desktop-entry.desktop.in ${DESKTOP_ENTRY} @ONLY)
install(FILES ${DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS ICON_SIZES)
  install(FILES ${ICON_DIR}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${IDENTITY_IDENTIFIER}.png)
endforeach()
install(FILES ${APP_RESOURCES_DIR}/flowkiln.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${IDENTITY_IDENTIFIER}.svg)
# The software-centre listing (AppStream) names the desktop entry and the release.
set(METAINFO ${CMAKE_CURRENT_BINARY_DIR}/generated/${IDENTITY_IDENTIFIER}.metainfo.xml)
configure_file(${APP_RESOURCES_DIR}/metainfo.xml.in ${METAINFO} @ONLY)
install(FILES ${METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
