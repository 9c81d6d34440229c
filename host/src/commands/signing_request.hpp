// The body posted to the signing service.
#pragma once

#include <string>
#include <string_view>

namespace stepwright {

// {"shortcutName":...,"shortcut":...}, compact, in this member order. Only the
// quotation mark, the backslash and U+0000..U+001F are escaped; every other
// byte, non-ASCII text included, is copied as received.
std::string signing_request_body(std::string_view name, std::string_view xml);

}  // namespace stepwright
