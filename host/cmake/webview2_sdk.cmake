# The WebView2 SDK for the Windows shell: the package pinned in
# host/webview2/webview2-sdk.csproj, as scripts/webview2-sdk.sh restored it into
# build/webview2-sdk/packages. Sets WEBVIEW2_SDK_FOUND, WEBVIEW2_INCLUDE_DIR (the
# package's build/native/include) and WEBVIEW2_LOADER (build/native/x64's
# WebView2Loader.dll).
set(STEPWRIGHT_WEBVIEW2_PACKAGES ${REPO_ROOT}/build/webview2-sdk/packages
    CACHE PATH "The NuGet packages folder holding the restored WebView2 SDK")
set(WEBVIEW2_PROJECT ${CMAKE_CURRENT_LIST_DIR}/../webview2/webview2-sdk.csproj)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WEBVIEW2_PROJECT})
file(READ ${WEBVIEW2_PROJECT} WEBVIEW2_PROJECT_TEXT)
string(REGEX MATCH "Include=\"Microsoft.Web.WebView2\" Version=\"\\[([0-9.]+)\\]\"" _
             "${WEBVIEW2_PROJECT_TEXT}")
set(WEBVIEW2_VERSION ${CMAKE_MATCH_1})
set(WEBVIEW2_NATIVE_DIR
    ${STEPWRIGHT_WEBVIEW2_PACKAGES}/microsoft.web.webview2/${WEBVIEW2_VERSION}/build/native)
set(WEBVIEW2_INCLUDE_DIR ${WEBVIEW2_NATIVE_DIR}/include)
set(WEBVIEW2_LOADER ${WEBVIEW2_NATIVE_DIR}/x64/WebView2Loader.dll)
# Without dotnet no SDK is looked for, not even one restored before:
# scripts/webview2-sdk.sh says then that the shell is neither built nor tested.
find_program(WEBVIEW2_DOTNET dotnet NO_CACHE)
if(WEBVIEW2_DOTNET AND WEBVIEW2_VERSION AND EXISTS ${WEBVIEW2_INCLUDE_DIR}/WebView2.h
   AND EXISTS ${WEBVIEW2_LOADER})
  set(WEBVIEW2_SDK_FOUND TRUE)
else()
  set(WEBVIEW2_SDK_FOUND FALSE)
  message(STATUS "No WebView2 SDK ${WEBVIEW2_VERSION} in ${STEPWRIGHT_WEBVIEW2_PACKAGES} "
                 "(scripts/webview2-sdk.sh): the Windows shell is not built.")
endif()
