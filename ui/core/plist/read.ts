// Reading XML property lists into typed values with the page's XML parser;
// binary ones are read in binary.ts.
import { SaxesParser } from 'saxes';
import {
  emptyDict,
  MAX_PLIST_DEPTH,
  NotAPropertyList,
  PlistReal,
  type PlistDict,
  type PlistValue,
} from './values';

interface Open {
  readonly node: PlistValue[] | PlistDict;
  key: string | undefined;
}

const SCALARS = new Set(['string', 'integer', 'real', 'true', 'false', 'date', 'data', 'key']);

const NON_FINITE: Record<string, number> = {
  nan: NaN,
  inf: Infinity,
  '+inf': Infinity,
  '-inf': -Infinity,
  infinity: Infinity,
  '+infinity': Infinity,
  '-infinity': -Infinity,
};

function realValue(text: string): number {
  const special = NON_FINITE[text.toLowerCase()];
  if (special !== undefined) return special;
  const value = text === '' ? NaN : Number(text);
  if (Number.isNaN(value)) throw new NotAPropertyList('Bad real.');
  return value;
}

/** The value of a scalar element `name` whose text content is `text`. */
export function scalarValue(name: string, text: string): PlistValue {
  switch (name) {
    case 'string':
      return text;
    case 'integer': {
      const trimmed = text.trim();
      if (!/^[+-]?(\d+|0x[0-9a-f]+)$/i.test(trimmed)) throw new NotAPropertyList('Bad integer.');
      const value = Number(trimmed.replace(/^\+/, ''));
      return Number.isSafeInteger(value) ? value : BigInt(trimmed.replace(/^\+/, ''));
    }
    case 'real':
      return new PlistReal(realValue(text.trim()));
    case 'true':
    case 'false':
      return name === 'true';
    case 'date': {
      const date = new Date(text.trim());
      if (Number.isNaN(date.getTime())) throw new NotAPropertyList('Bad date.');
      return date;
    }
    default: {
      // data: base64 with any white space between its characters.
      const binary = atob(text.replace(/\s+/g, ''));
      return Uint8Array.from(binary, (c) => c.charCodeAt(0));
    }
  }
}

/**
 * The value of an XML property list. The root element must be `plist` holding
 * one value; an element that is not a property-list element, or a dictionary
 * whose keys and values do not alternate, makes it NotAPropertyList. XML
 * readers turn CR LF and a lone CR into LF, so a carriage return does not
 * survive in an XML value.
 */
export function readXmlPlist(text: string): PlistValue {
  const parser = new SaxesParser({ position: false });
  const stack: Open[] = [];
  let root: PlistValue | undefined;
  let seenPlist = false;
  let text_ = '';
  let scalar: string | undefined;

  const add = (value: PlistValue): void => {
    const top = stack.at(-1);
    if (top === undefined) {
      if (!seenPlist || root !== undefined) throw new NotAPropertyList('Value outside the plist.');
      root = value;
    } else if (Array.isArray(top.node)) {
      top.node.push(value);
    } else {
      if (top.key === undefined) throw new NotAPropertyList('A dictionary value without a key.');
      top.node[top.key] = value;
      top.key = undefined;
    }
  };

  parser.on('opentag', (tag) => {
    if (scalar !== undefined) throw new NotAPropertyList('An element inside a scalar.');
    const { name } = tag;
    if (name === 'plist') {
      if (seenPlist || stack.length > 0) throw new NotAPropertyList('A nested plist.');
      seenPlist = true;
      return;
    }
    if (!seenPlist) throw new NotAPropertyList('The root is not a plist.');
    if (name === 'dict' || name === 'array') {
      // Deep nesting is refused here, so that nothing later recurses past the stack.
      if (stack.length >= MAX_PLIST_DEPTH) throw new NotAPropertyList('Nesting too deep.');
      const node: PlistValue[] | PlistDict = name === 'dict' ? emptyDict() : [];
      add(node);
      stack.push({ node, key: undefined });
    } else if (SCALARS.has(name)) {
      scalar = name;
      text_ = '';
    } else {
      throw new NotAPropertyList(`Unknown element ${name}.`);
    }
  });
  parser.on('text', (chunk) => {
    if (scalar !== undefined) text_ += chunk;
    else if (chunk.trim() !== '') throw new NotAPropertyList('Text between elements.');
  });
  parser.on('cdata', (chunk) => {
    if (scalar === undefined) throw new NotAPropertyList('Character data between elements.');
    text_ += chunk;
  });
  parser.on('closetag', (tag) => {
    const { name } = tag;
    if (name === 'dict' || name === 'array') {
      const top = stack.pop();
      if (top?.key !== undefined) throw new NotAPropertyList('A key without a value.');
      return;
    }
    if (name === 'plist') return;
    scalar = undefined;
    if (name === 'key') {
      const top = stack.at(-1);
      if (top === undefined || Array.isArray(top.node) || top.key !== undefined)
        throw new NotAPropertyList('A key out of place.');
      top.key = text_;
      return;
    }
    add(scalarValue(name, text_));
  });
  try {
    parser.write(text).close();
  } catch (error) {
    if (error instanceof NotAPropertyList) throw error;
    throw new NotAPropertyList('The XML is not well formed.', { cause: error });
  }
  if (root === undefined) throw new NotAPropertyList('The plist is empty.');
  return root;
}
