// Checks of the compiled workflow document as a whole.
import { SaxesParser } from 'saxes';

/**
 * XML 1.0 well-formedness only. The document type declaration is read as
 * syntax; nothing is fetched or validated against it. The parser is the
 * arbiter; a quick scan first accepts the plain form the compiler writes,
 * since parsing a document of a few hundred actions costs several
 * milliseconds.
 */
export function isWellFormedXml(text: string): boolean {
  return isPlainWellFormedXml(text) || parsesAsXml(text);
}

/** The parser's verdict alone. XML 1.0 rules hold even where the declaration names another version. */
export function parsesAsXml(text: string): boolean {
  // Without an error handler the parser throws at the first error.
  const parser = new SaxesParser({ position: false, defaultXMLVersion: '1.0', forceXMLVersion: true });
  try {
    parser.write(text).close();
    return true;
  } catch {
    return false;
  }
}

// Characters outside XML 1.0's Char production, apart from surrogates (paired
// ones are allowed; lone ones are caught separately).
const NOT_XML_CHAR = /[^\t\n\r\u0020-\uFFFD]/;
// An XML declaration and an external document type declaration, as the compiler writes them.
const PROLOG =
  /^<\?xml version="1\.0" encoding="UTF-8"\?>\n<!DOCTYPE [A-Za-z]+ PUBLIC "[-a-zA-Z0-9 '()+,./:=?;!*#@$_%]*" "[^"]*">/;
const ONLY_XML_SPACE = /^[ \t\r\n]*$/;
const PLAIN_ATTRIBUTE = ' version="1.0"';
const ENTITIES = ['&amp;', '&lt;', '&gt;', '&quot;', '&apos;'];

const GREATER_THAN = 0x3e;
const SLASH = 0x2f;

/** Paired surrogates only; false where the engine cannot tell, so the parser decides. */
function hasNoLoneSurrogate(text: string): boolean {
  const probe = text as unknown as { isWellFormed?: () => boolean };
  return typeof probe.isWellFormed === 'function' && probe.isWellFormed();
}

/** The end of an ASCII letter-and-digit name starting with a letter at `at`, or `at` when there is none. */
function nameEnd(text: string, at: number): number {
  let i = at;
  for (;;) {
    const c = text.charCodeAt(i) | 0x20; // folds capitals onto small letters
    const letter = c >= 0x61 && c <= 0x7a;
    const digit = i > at && text.charCodeAt(i) >= 0x30 && text.charCodeAt(i) <= 0x39;
    if (!letter && !digit) return i;
    i += 1;
  }
}

/**
 * True only when the text is certainly well-formed: the compiler's prolog, one
 * root element of plain tags (no attribute but version="1.0"), text holding
 * only the predefined entities, and only white space outside the root. False
 * means "not this plain form", not "malformed".
 */
function isPlainWellFormedXml(text: string): boolean {
  const prolog = PROLOG.exec(text);
  if (prolog === null || NOT_XML_CHAR.test(text) || !hasNoLoneSurrogate(text) || text.includes(']]>')) {
    return false;
  }
  const open: string[] = [];
  let rootSeen = false;
  let at = prolog[0].length;
  let ampersand = text.indexOf('&', at);
  for (let lt = text.indexOf('<', at); lt !== -1; lt = text.indexOf('<', at)) {
    if (open.length === 0 && !ONLY_XML_SPACE.test(text.slice(at, lt))) return false;
    // Every "&" in the text before this tag must begin a predefined entity.
    while (ampersand !== -1 && ampersand < lt) {
      if (!ENTITIES.some((entity) => text.startsWith(entity, ampersand))) return false;
      ampersand = text.indexOf('&', ampersand + 1);
    }
    const closing = text.charCodeAt(lt + 1) === SLASH;
    const nameStart = lt + (closing ? 2 : 1);
    let i = nameEnd(text, nameStart);
    if (i === nameStart) return false;
    const name = text.slice(nameStart, i);
    const attribute = !closing && text.startsWith(PLAIN_ATTRIBUTE, i);
    if (attribute) i += PLAIN_ATTRIBUTE.length;
    const empty = !closing && text.charCodeAt(i) === SLASH;
    if (empty) i += 1;
    if (text.charCodeAt(i) !== GREATER_THAN) return false;
    at = i + 1;

    if (closing) {
      if (open.pop() !== name) return false;
      continue;
    }
    if (open.length === 0) {
      if (rootSeen) return false;
      rootSeen = true;
    }
    if (!empty) open.push(name);
  }
  return rootSeen && open.length === 0 && ONLY_XML_SPACE.test(text.slice(at));
}

const ACTION_IDENTIFIER = /<key>WFWorkflowActionIdentifier<\/key>\s*<string>([^<]*)<\/string>/g;

/** The Apple action identifiers in the document, in order of occurrence. */
export function findActionIdentifiers(text: string): string[] {
  return Array.from(text.matchAll(ACTION_IDENTIFIER), (match) => match[1]);
}
