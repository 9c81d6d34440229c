// The content filter of the Find Health Samples action.

import { escapeXml } from '../plist/write';

/** Filters samples by type; the type is escaped but never scanned for tokens. */
export function healthTypeFilter(sampleType: string): string {
  return (
    '<key>WFContentItemFilter</key><dict><key>Value</key><dict>' +
    '<key>WFActionParameterFilterPrefix</key><integer>1</integer>' +
    '<key>WFContentPredicateBoundedDate</key><false/>' +
    '<key>WFActionParameterFilterTemplates</key><array><dict>' +
    '<key>Bounded</key><true/><key>Operator</key><integer>4</integer><key>Property</key><string>Type</string><key>Removable</key><false/>' +
    `<key>Values</key><dict><key>Enumeration</key><dict><key>Value</key><string>${escapeXml(sampleType)}</string>` +
    '<key>WFSerializationType</key><string>WFStringSubstitutableState</string></dict></dict>' +
    '</dict></array></dict>' +
    '<key>WFSerializationType</key><string>WFContentPredicateTableTemplate</string></dict>'
  );
}
