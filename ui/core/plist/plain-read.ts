// Reading plain property-list XML (elements without attributes, the five
// predefined entities, characters XML allows and keeps as they are) without
// the XML parser: the fragments the compiler writes, which opening and
// building an opened shortcut read back, and whole documents in the form
// Apple's app and Flowkiln write, which the parser read three times slower.
// Anything else is left to the parser, which is the arbiter.
import { hasPlainCharacters } from '../validate/plain-document';
import { scalarValue } from './read';
import { emptyDict, MAX_PLIST_DEPTH, type PlistDict, type PlistValue } from './values';

// Carriage returns, which XML reading turns into line feeds, and any other use of "&".
const NOT_PLAIN = /\r|&(?!(amp|lt|gt|quot|apos|#\d{1,7}|#x[\da-fA-F]{1,6});)/;
const ENTITY = /&(amp|lt|gt|quot|apos|#\d+|#x[\da-fA-F]+);/g;
const CHARACTERS: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
const CONTAINERS = new Set(['dict', 'array']);
const SCALARS = new Set(['key', 'string', 'integer', 'real', 'true', 'false', 'date', 'data']);

/** A character reference's character; a character XML does not allow is thrown out to the parser. */
function referenced(name: string): string {
  const code = name[1] === 'x' ? parseInt(name.slice(2), 16) : Number(name.slice(1));
  const allowed =
    code === 0x9 ||
    code === 0xa ||
    code === 0xd ||
    (code >= 0x20 && code <= 0xd7ff) ||
    (code >= 0xe000 && code <= 0xfffd) ||
    (code >= 0x10000 && code <= 0x10ffff);
  if (!allowed) throw new NotPlain();
  return String.fromCodePoint(code);
}

class NotPlain extends Error {}

function unescaped(text: string): string {
  if (!text.includes('&')) return text;
  return text.replace(ENTITY, (_, name: string) =>
    name[0] === '#' ? referenced(name) : CHARACTERS[name],
  );
}

/**
 * The values of a sequence of plain elements, or undefined when the text is
 * not in that plain form (then the XML parser must read it).
 */
export function readPlainElements(text: string): PlistValue[] | undefined {
  try {
    return plainElements(text);
  } catch (error) {
    if (error instanceof NotPlain) return undefined;
    throw error;
  }
}

/** Whether text[from, to) is only the white space XML allows between elements. */
function isSpace(text: string, from: number, to: number): boolean {
  for (let i = from; i < to; i += 1) {
    const c = text.charCodeAt(i);
    if (c !== 0x20 && c !== 0x09 && c !== 0x0a) return false;
  }
  return true;
}

const SLASH = 0x2f;
const GREATER_THAN = 0x3e;

function plainElements(text: string): PlistValue[] | undefined {
  if (!hasPlainCharacters(text) || NOT_PLAIN.test(text)) return undefined;
  const top: PlistValue[] = [];
  const stack: { node: PlistValue[] | PlistDict; key: string | undefined }[] = [];
  let scalar: string | undefined;
  let scalarStart = 0;
  const add = (value: PlistValue): boolean => {
    const open = stack.at(-1);
    if (open === undefined) top.push(value);
    else if (Array.isArray(open.node)) open.node.push(value);
    else if (open.key === undefined) return false;
    else {
      open.node[open.key] = value;
      open.key = undefined;
    }
    return true;
  };
  let at = 0;
  for (let lt = text.indexOf('<'); lt !== -1; lt = text.indexOf('<', at)) {
    // A tag: "<", an optional "/", a name of small letters, an optional "/", ">".
    let i = lt + 1;
    const closing = text.charCodeAt(i) === SLASH;
    if (closing) i += 1;
    const nameStart = i;
    for (let c = text.charCodeAt(i); c >= 0x61 && c <= 0x7a; c = text.charCodeAt(i)) i += 1;
    if (i === nameStart) return undefined;
    const name = text.slice(nameStart, i);
    const empty = text.charCodeAt(i) === SLASH;
    if (empty) i += 1;
    if (text.charCodeAt(i) !== GREATER_THAN || (closing && empty)) return undefined;
    const between = at;
    at = i + 1;
    if (scalar !== undefined) {
      // A scalar's text holds no "<": the next tag must be its own closing tag.
      if (!closing || name !== scalar) return undefined;
      const content = unescaped(text.slice(scalarStart, lt));
      scalar = undefined;
      const open = stack.at(-1);
      if (name === 'key') {
        if (open === undefined || Array.isArray(open.node) || open.key !== undefined)
          return undefined;
        open.key = content;
      } else if (!add(scalarValue(name, content))) return undefined;
      continue;
    }
    if (!isSpace(text, between, lt)) return undefined;
    if (closing) {
      const open = stack.pop();
      if (open === undefined || open.key !== undefined) return undefined;
      if ((name === 'dict') !== !Array.isArray(open.node) || !CONTAINERS.has(name))
        return undefined;
    } else if (CONTAINERS.has(name)) {
      // Deeper nesting is the parser's to refuse.
      if (stack.length >= MAX_PLIST_DEPTH) return undefined;
      const node: PlistValue[] | PlistDict = name === 'dict' ? emptyDict() : [];
      if (!add(node)) return undefined;
      if (!empty) stack.push({ node, key: undefined });
    } else if (!SCALARS.has(name)) {
      return undefined;
    } else if (empty) {
      if (name === 'key' || !add(scalarValue(name, ''))) return undefined;
    } else {
      scalar = name;
      scalarStart = at;
    }
  }
  if (scalar !== undefined || stack.length > 0 || !isSpace(text, at, text.length)) return undefined;
  return top;
}

// The prolog and root element Apple's app and Flowkiln write around the value.
const PLAIN_DOCUMENT =
  /^<\?xml version="1\.0" encoding="UTF-8"\?>\s*(<!DOCTYPE plist PUBLIC "-\/\/Apple\/\/DTD PLIST 1\.0\/\/EN" "http:\/\/www\.apple\.com\/DTDs\/PropertyList-1\.0\.dtd">\s*)?<plist version="1\.0">/;
const PLAIN_END = /<\/plist>\s*$/;

/** The value of a whole document in the plain form, or undefined for the parser to read. */
export function readPlainDocument(text: string): PlistValue | undefined {
  const start = PLAIN_DOCUMENT.exec(text);
  const end = start === null ? null : PLAIN_END.exec(text);
  if (start === null || end === null || end.index < start[0].length) return undefined;
  const values = readPlainElements(text.slice(start[0].length, end.index));
  return values?.length === 1 ? values[0] : undefined;
}
