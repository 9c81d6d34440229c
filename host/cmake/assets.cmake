# The embedded page: a host tool compresses every file of dist/ (the Vite build)
# into a generated source holding embedded_assets(). Without dist/ the table is
# empty and serving finds nothing.
add_executable(stepwright_embed_assets ${CMAKE_CURRENT_SOURCE_DIR}/tools/embed_assets.cpp)
target_link_libraries(stepwright_embed_assets PRIVATE PkgConfig::BROTLI)
target_compile_options(stepwright_embed_assets PRIVATE -Wall -Wextra)

set(DIST_DIR ${REPO_ROOT}/dist)
# Re-globbed at every build, so a page built after configuring is still picked up.
file(GLOB_RECURSE DIST_FILES CONFIGURE_DEPENDS ${DIST_DIR}/*)
set(EMBEDDED_ASSETS_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_assets.cpp)
add_custom_command(
  OUTPUT ${EMBEDDED_ASSETS_SOURCE}
  COMMAND stepwright_embed_assets ${DIST_DIR} ${EMBEDDED_ASSETS_SOURCE}
  DEPENDS stepwright_embed_assets ${DIST_FILES}
  COMMENT "Embedding the page from dist/"
  VERBATIM)
target_sources(stepwright_core PRIVATE ${EMBEDDED_ASSETS_SOURCE})

# SHA-256 for the script-src hashes of the Content-Security-Policy.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(stepwright_core PRIVATE OpenSSL::Crypto)
