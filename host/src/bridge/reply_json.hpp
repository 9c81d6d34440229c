// The one writer of command answers as JSON text, shared by the shell and
// stepwright-invoke. A signed file's bytes travel inside the answer as a binary
// value, which would be slow to hold as a million JSON numbers; this writer
// spells it as the plain list of integers 0-255 the page reads.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace stepwright {

// Appends value as compact JSON (the same text as nlohmann's compact dump, with
// ill-formed UTF-8 replaced by U+FFFD) except that a binary value becomes a list
// of its bytes in order.
void append_reply_json(std::string& out, const nlohmann::json& value);

std::string reply_json(const nlohmann::json& value);

}  // namespace stepwright
