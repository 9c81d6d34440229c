// Reading the plain XML the compiler writes (elements without attributes,
// the five predefined entities, characters XML allows and keeps as they are)
// without the XML parser: opening and building an opened shortcut read each
// compiled action back, and the parser's set-up for each small piece cost
// more than the rest of opening. Anything else is left to the parser, which
// is the arbiter.
import { hasPlainCharacters } from '../validate/plain-document';
import { scalarValue } from './read';
import { emptyDict, type PlistDict, type PlistValue } from './values';

const TAG = /<(\/?)([a-z]+)(\/?)>/g;
// Carriage returns, which XML reading turns into line feeds, and character references.
const NOT_PLAIN = /\r|&(?!(amp|lt|gt|quot|apos);)/;
const ENTITY = /&(amp|lt|gt|quot|apos);/g;
const CHARACTERS: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
const CONTAINERS = new Set(['dict', 'array']);
const SCALARS = new Set(['key', 'string', 'integer', 'real', 'true', 'false', 'date', 'data']);

function unescaped(text: string): string {
  return text.includes('&') ? text.replace(ENTITY, (_, name: string) => CHARACTERS[name]) : text;
}

/**
 * The values of a sequence of plain elements, or undefined when the text is
 * not in that plain form (then the XML parser must read it).
 */
export function readPlainElements(text: string): PlistValue[] | undefined {
  if (!hasPlainCharacters(text) || NOT_PLAIN.test(text)) return undefined;
  const top: PlistValue[] = [];
  const stack: { node: PlistValue[] | PlistDict; key: string | undefined }[] = [];
  let scalar: string | undefined;
  let scalarStart = 0;
  let last = 0;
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
  TAG.lastIndex = 0;
  for (let match = TAG.exec(text); match !== null; match = TAG.exec(text)) {
    const [whole, closing, name, empty] = match;
    const between = text.slice(last, match.index);
    last = match.index + whole.length;
    if (scalar !== undefined) {
      // Only the scalar's own closing tag may follow its text.
      if (closing === '' || name !== scalar) return undefined;
      const raw = text.slice(scalarStart, match.index);
      if (raw.includes('<')) return undefined;
      const content = unescaped(raw);
      scalar = undefined;
      const open = stack.at(-1);
      if (name === 'key') {
        if (open === undefined || Array.isArray(open.node) || open.key !== undefined)
          return undefined;
        open.key = content;
      } else if (!add(scalarValue(name, content))) return undefined;
      continue;
    }
    if (between.trim() !== '') return undefined;
    if (closing !== '') {
      const open = stack.pop();
      if (open === undefined || open.key !== undefined || empty !== '') return undefined;
      if ((name === 'dict') !== !Array.isArray(open.node) || !CONTAINERS.has(name))
        return undefined;
    } else if (CONTAINERS.has(name)) {
      const node: PlistValue[] | PlistDict = name === 'dict' ? emptyDict() : [];
      if (!add(node)) return undefined;
      if (empty === '') stack.push({ node, key: undefined });
    } else if (!SCALARS.has(name)) {
      return undefined;
    } else if (empty !== '') {
      if (name === 'key' || !add(scalarValue(name, ''))) return undefined;
    } else {
      scalar = name;
      scalarStart = last;
    }
  }
  if (scalar !== undefined || stack.length > 0 || text.slice(last).trim() !== '') return undefined;
  return top;
}
