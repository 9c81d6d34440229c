// A quick scan of the plain form the compiler writes: it reads well-formedness
// and the Apple action identifiers in one pass, and gives up on anything else,
// which the parser then decides.

import { hasLoneSurrogate } from '../text/text';

// Characters outside XML 1.0's Char production, apart from surrogates (paired
// ones are allowed; lone ones are caught separately). Listed rather than written
// as a negated class, which the engine scans for about a third more slowly.
// eslint-disable-next-line no-control-regex -- matching these controls is the point
const NOT_XML_CHAR = /[\0-\x08\x0B\x0C\x0E-\x1F\uFFFE\uFFFF]/;
// An XML declaration and an external document type declaration, as the
// compiler writes them. No "<" in the system literal, so that every "<" after
// the prolog begins a tag.
const PROLOG =
  /^<\?xml version="1\.0" encoding="UTF-8"\?>\n<!DOCTYPE [A-Za-z]+ PUBLIC "[-a-zA-Z0-9 '()+,./:=?;!*#@$_%]*" "[^"<]*">/;
const XML_SPACE = /[ \t\r\n]*/y;
// White space as the identifier pattern's "\s" reads it.
const PATTERN_SPACE = /\s*/y;
const PLAIN_ATTRIBUTE = ' version="1.0"';
const ENTITIES = ['&amp;', '&lt;', '&gt;', '&quot;', '&apos;'];
const IDENTIFIER_KEY = 'WFWorkflowActionIdentifier';

const SLASH = 0x2f;
const LESS_THAN = 0x3c;
const GREATER_THAN = 0x3e;

// Codes of tag names: the two the identifiers are found by, and the other one the
// compiler writes most. These three are matched against their fixed text, which
// is quicker than measuring a name and then comparing it.
const OTHER = 0;
const KEY = 1;
const STRING = 2;
const DICT = 3;
const COMMON_NAMES = ['', 'key', 'string', 'dict'];

// Progress through <key>WFWorkflowActionIdentifier</key>, white space, <string>identifier</string>.
const NOTHING = 0;
const KEY_OPENED = 1;
const KEY_CLOSED = 2;
const STRING_OPENED = 3;

/** Only characters XML 1.0 allows, surrogates paired, and no "]]>" (which text may not hold). */
export function hasPlainCharacters(text: string): boolean {
  return !NOT_XML_CHAR.test(text) && !hasLoneSurrogate(text) && !text.includes(']]>');
}

/** Whether `pattern` (sticky) covers the whole of text[from, to). */
function covers(pattern: RegExp, text: string, from: number, to: number): boolean {
  pattern.lastIndex = from;
  pattern.test(text);
  return pattern.lastIndex >= to;
}

function isEntityAt(text: string, at: number): boolean {
  for (const entity of ENTITIES) if (text.startsWith(entity, at)) return true;
  return false;
}

/** The end of an ASCII letter-and-digit name starting with a letter at `at`, or `at` when there is none. */
function nameEnd(text: string, at: number): number {
  let i = at;
  for (;;) {
    const c = text.charCodeAt(i);
    const small = c | 0x20; // folds capitals onto small letters
    if (!((small >= 0x61 && small <= 0x7a) || (i > at && c >= 0x30 && c <= 0x39))) return i;
    i += 1;
  }
}

/** Whether text[at, at + length) equals text[otherAt, otherAt + length). */
function sameName(text: string, at: number, otherAt: number, length: number): boolean {
  for (let k = 0; k < length; k += 1) {
    if (text.charCodeAt(at + k) !== text.charCodeAt(otherAt + k)) return false;
  }
  return true;
}

/** KEY, STRING or DICT when that name is at `at`, right before ">"; OTHER for anything else. */
function commonTagName(text: string, at: number): number {
  const first = text.charCodeAt(at);
  const name = first === 0x6b ? KEY : first === 0x73 ? STRING : first === 0x64 ? DICT : OTHER;
  if (name === OTHER) return OTHER;
  const length = COMMON_NAMES[name].length;
  return text.startsWith(COMMON_NAMES[name], at) && text.charCodeAt(at + length) === GREATER_THAN
    ? name
    : OTHER;
}

function isName(text: string, at: number, length: number, name: string): boolean {
  return length === name.length && text.startsWith(name, at);
}

/**
 * The action identifiers of a document that is certainly well-formed: the
 * compiler's prolog, one root element of plain tags (no attribute but
 * version="1.0"), text holding only the predefined entities, and only white
 * space outside the root. Undefined means "not this plain form", not
 * "malformed".
 */
export function plainDocumentIdentifiers(text: string): string[] | undefined {
  const prolog = PROLOG.exec(text);
  if (prolog === null || !hasPlainCharacters(text)) return undefined;
  const identifiers: string[] = [];
  // Open elements, innermost last, each as its name's code and the position and length of its name.
  const openName: number[] = [];
  const openAt: number[] = [];
  const openLength: number[] = [];
  let depth = 0;
  let rootSeen = false;
  let step = NOTHING;
  let at = prolog[0].length;
  let ampersand = text.indexOf('&', at);
  for (;;) {
    // text[at, lt) is the text before the tag at `lt`; most tags follow another directly.
    const lt = text.charCodeAt(at) === LESS_THAN ? at : text.indexOf('<', at);
    if (lt === -1) break;
    if (lt !== at) {
      if (depth === 0 && !covers(XML_SPACE, text, at, lt)) return undefined;
      while (ampersand !== -1 && ampersand < lt) {
        if (!isEntityAt(text, ampersand)) return undefined;
        ampersand = text.indexOf('&', ampersand + 1);
      }
    }
    let end: number;
    if (text.charCodeAt(lt + 1) === SLASH) {
      if (depth === 0) return undefined;
      depth -= 1;
      const nameAt = lt + 2;
      const length = openLength[depth];
      end = nameAt + length;
      if (!sameName(text, nameAt, openAt[depth], length) || text.charCodeAt(end) !== GREATER_THAN) {
        return undefined;
      }
      const name = openName[depth];
      if (step === STRING_OPENED && name === STRING) identifiers.push(text.slice(at, lt));
      const keyClosed =
        step === KEY_OPENED && name === KEY && isName(text, at, lt - at, IDENTIFIER_KEY);
      step = keyClosed ? KEY_CLOSED : NOTHING;
    } else {
      const nameAt = lt + 1;
      let name = commonTagName(text, nameAt);
      let length: number;
      // The identifier pattern names <key> and <string> literally: no attribute, not empty.
      let literal = true;
      let empty = false;
      if (name !== OTHER) {
        length = COMMON_NAMES[name].length;
        end = nameAt + length;
      } else {
        end = nameEnd(text, nameAt);
        if (end === nameAt) return undefined;
        length = end - nameAt;
        name = isName(text, nameAt, length, 'key')
          ? KEY
          : isName(text, nameAt, length, 'string')
            ? STRING
            : OTHER;
        // Most tags end right after their name.
        if (text.charCodeAt(end) !== GREATER_THAN) {
          const attribute = text.startsWith(PLAIN_ATTRIBUTE, end);
          if (attribute) end += PLAIN_ATTRIBUTE.length;
          empty = text.charCodeAt(end) === SLASH;
          if (empty) end += 1;
          if (text.charCodeAt(end) !== GREATER_THAN) return undefined;
          literal = !attribute && !empty;
        }
      }
      if (depth === 0) {
        if (rootSeen) return undefined;
        rootSeen = true;
      }
      if (!empty) {
        openName[depth] = name;
        openAt[depth] = nameAt;
        openLength[depth] = length;
        depth += 1;
      }
      if (literal && step === KEY_CLOSED && name === STRING) {
        step = at === lt || covers(PATTERN_SPACE, text, at, lt) ? STRING_OPENED : NOTHING;
      } else {
        step = literal && name === KEY ? KEY_OPENED : NOTHING;
      }
    }
    at = end + 1;
  }
  return rootSeen && depth === 0 && covers(XML_SPACE, text, at, text.length)
    ? identifiers
    : undefined;
}
