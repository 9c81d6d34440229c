// A small property list that passes check_property_list, for tests that need
// a shortcut the commands accept.
#pragma once

#include <string>

namespace stepwright::testing {

inline std::string sample_property_list() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<plist version=\"1.0\">\r\n<dict><key>WFWorkflowActions</key><array><dict>"
         "<key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.comment</string>"
         "</dict></array></dict>\r\n</plist>";
}

}  // namespace stepwright::testing
