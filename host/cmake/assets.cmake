# The embedded page: a build-machine tool turns every file of dist/ (the Vite
# build) into a generated source holding embedded_assets(), in this platform's
# stored form (ASSET_TABLE_FORM, cmake/platform.cmake). Without dist/ the table
# is empty and serving finds nothing.
if(CMAKE_CROSSCOMPILING)
  # The tool must run here, so a build for another system takes the one a
  # native build made.
  set(STEPWRIGHT_EMBED_TOOL "" CACHE FILEPATH "stepwright_embed_assets built for this machine")
  if(NOT STEPWRIGHT_EMBED_TOOL)
    message(FATAL_ERROR "A build for another system needs STEPWRIGHT_EMBED_TOOL, the table "
                        "generator of a native build (build/host/stepwright_embed_assets).")
  endif()
  set(EMBED_TOOL ${STEPWRIGHT_EMBED_TOOL})
else()
  add_executable(stepwright_embed_assets ${CMAKE_CURRENT_SOURCE_DIR}/tools/embed_assets.cpp)
  target_link_libraries(stepwright_embed_assets PRIVATE PkgConfig::BROTLI)
  target_compile_options(stepwright_embed_assets PRIVATE -Wall -Wextra)
  set(EMBED_TOOL stepwright_embed_assets)
endif()

# A release package builds the page into a folder of its own (scripts/package.sh).
set(STEPWRIGHT_DIST_DIR ${REPO_ROOT}/dist CACHE PATH "The Vite build to embed")
set(DIST_DIR ${STEPWRIGHT_DIST_DIR})
# Re-globbed at every build, so a page built after configuring is still picked up.
file(GLOB_RECURSE DIST_FILES CONFIGURE_DEPENDS ${DIST_DIR}/*)
set(EMBEDDED_ASSETS_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_assets.cpp)
add_custom_command(
  OUTPUT ${EMBEDDED_ASSETS_SOURCE}
  COMMAND ${EMBED_TOOL} ${ASSET_TABLE_FORM} ${DIST_DIR} ${EMBEDDED_ASSETS_SOURCE}
  DEPENDS ${EMBED_TOOL} ${DIST_FILES}
  COMMENT "Embedding the page from ${DIST_DIR}"
  VERBATIM)
target_sources(stepwright_core PRIVATE ${EMBEDDED_ASSETS_SOURCE})
