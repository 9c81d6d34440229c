// Reading property lists into plain values: the XML form with the page's XML
// parser, the binary form (`bplist00`) with bplist-parser.
import { parseBuffer } from 'bplist-parser';
import { Buffer } from 'buffer';
import { SaxesParser } from 'saxes';

// bplist-parser decodes strings through the global Buffer, which only Node
// has; in a browser the same class comes from the buffer package.
(globalThis as { Buffer?: unknown }).Buffer ??= Buffer;

export type PlistValue =
  string | number | bigint | boolean | Date | Uint8Array | null | PlistValue[] | PlistDict;

/** A dictionary; read its members with `plistMember`, never by plain indexing. */
export interface PlistDict {
  [key: string]: PlistValue;
}

/** Thrown for text or bytes that do not hold a property list. */
export class NotAPropertyList extends Error {}

export function isPlistDict(value: PlistValue | undefined): value is PlistDict {
  return (
    typeof value === 'object' &&
    value !== null &&
    !Array.isArray(value) &&
    !(value instanceof Date) &&
    !(value instanceof Uint8Array)
  );
}

/** A dictionary's own member; undefined when absent (never an inherited property). */
export function plistMember(dict: PlistDict, key: string): PlistValue | undefined {
  return Object.hasOwn(dict, key) ? dict[key] : undefined;
}

const BINARY_MAGIC = 'bplist00';

/** True when the bytes begin as a binary property list does. */
export function isBinaryPlist(bytes: Uint8Array): boolean {
  if (bytes.length < BINARY_MAGIC.length) return false;
  for (let i = 0; i < BINARY_MAGIC.length; i += 1) {
    if (bytes[i] !== BINARY_MAGIC.charCodeAt(i)) return false;
  }
  return true;
}

/**
 * The value of a binary property list; NotAPropertyList when the library
 * refuses it (it checks every offset and length, and refuses cycles).
 */
export function readBinaryPlist(bytes: Uint8Array): PlistValue {
  try {
    // A view of the same memory, not a copy.
    const buffer = Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    return parseBuffer<PlistValue>(buffer as unknown as Parameters<typeof parseBuffer>[0])[0];
  } catch (error) {
    throw new NotAPropertyList('The binary property list could not be read.', { cause: error });
  }
}

interface Open {
  readonly node: PlistValue[] | PlistDict;
  key: string | undefined;
}

const SCALARS = new Set(['string', 'integer', 'real', 'true', 'false', 'date', 'data', 'key']);

function scalarValue(name: string, text: string): PlistValue {
  switch (name) {
    case 'string':
      return text;
    case 'integer': {
      const trimmed = text.trim();
      if (!/^[+-]?(\d+|0x[0-9a-f]+)$/i.test(trimmed)) throw new NotAPropertyList('Bad integer.');
      const value = Number(trimmed.replace(/^\+/, ''));
      return Number.isSafeInteger(value) ? value : BigInt(trimmed.replace(/^\+/, ''));
    }
    case 'real': {
      const value = Number(text.trim());
      if (Number.isNaN(value) && text.trim().toLowerCase() !== 'nan')
        throw new NotAPropertyList('Bad real.');
      return value;
    }
    case 'true':
    case 'false':
      return name === 'true';
    case 'date':
      return new Date(text.trim());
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
      // A dictionary without a prototype, so a key such as "__proto__" is plain data.
      const node: PlistValue[] | PlistDict = name === 'dict' ? Object.create(null) : [];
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
