// The WebView2 SDK's WebView2.h includes the Windows SDK's "EventToken.h";
// mingw-w64 has the same declarations under the lower-case name.
#pragma once

#include <eventtoken.h>
