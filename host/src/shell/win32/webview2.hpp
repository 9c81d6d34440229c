// The WebView2 SDK as the Windows shell includes it. The SDK is restored from
// NuGet into the build folder (host/webview2/, scripts/webview2-sdk.sh); its
// headers are used as they are, with the one shim mingw-w64 needs beside them
// (sdk_shim/). The SDK's WebView2EnvironmentOptions.h is not used: it rests on
// WRL, which mingw-w64 lacks, so the few COM objects the shell hands to WebView2
// are its own (com_object.hpp).
#pragma once

#include "platform/windows/windows_api.hpp"

// After windows.h.
#include <WebView2.h>
#include <objbase.h>
