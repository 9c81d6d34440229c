// Writing typed values as property-list XML, compact like the compiler's own
// fragments. Kept parts of opened shortcuts go out through here, so every
// value comes back with the type and the characters it was read with.
import { isPlistDict, PlistReal, type PlistDict, type PlistValue } from './values';

const XML_ESCAPES: Record<string, string> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  '"': '&quot;',
  "'": '&apos;',
};

const XML_SPECIAL = /[&<>"']/;
const XML_SPECIALS = /[&<>"']/g;

function escapeCharacter(character: string): string {
  return XML_ESCAPES[character];
}

/** Escapes the five XML special characters; everything else is copied unchanged. */
export function escapeXml(text: string): string {
  // Most values hold none of them, and a test is much cheaper than a replace.
  return XML_SPECIAL.test(text) ? text.replace(XML_SPECIALS, escapeCharacter) : text;
}

/**
 * A typed value's text: the five special characters, and a carriage return
 * as a reference, since XML readers turn a written one into a line feed. The
 * compiler's own fragments keep `escapeXml` alone, so their bytes stay as
 * they always were.
 */
function escapeText(text: string): string {
  const escaped = escapeXml(text);
  return escaped.includes('\r') ? escaped.replaceAll('\r', '&#13;') : escaped;
}

function realText(value: number): string {
  if (Number.isNaN(value)) return 'nan';
  if (!Number.isFinite(value)) return value > 0 ? '+infinity' : '-infinity';
  return String(value);
}

/** A date as the XML form writes it. */
export function dateText(date: Date): string {
  // Whole seconds as Apple writes them; a fraction only where the value has one.
  const iso = date.toISOString();
  return date.getUTCMilliseconds() === 0 ? iso.replace(/\.\d{3}Z$/, 'Z') : iso;
}

/** Bytes as the XML form writes them. */
export function base64Text(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
  }
  return btoa(binary);
}

/** Appends the XML element of `value` to `parts`. */
export function writePlistValue(value: PlistValue, parts: string[]): void {
  switch (typeof value) {
    case 'string':
      parts.push(`<string>${escapeText(value)}</string>`);
      return;
    case 'number':
    case 'bigint':
      parts.push(`<integer>${value}</integer>`);
      return;
    case 'boolean':
      parts.push(value ? '<true/>' : '<false/>');
      return;
  }
  if (value instanceof PlistReal) parts.push(`<real>${realText(value.value)}</real>`);
  else if (value instanceof Date) parts.push(`<date>${dateText(value)}</date>`);
  else if (value instanceof Uint8Array) parts.push(`<data>${base64Text(value)}</data>`);
  else if (Array.isArray(value)) {
    if (value.length === 0) {
      parts.push('<array/>');
      return;
    }
    parts.push('<array>');
    for (const item of value) writePlistValue(item, parts);
    parts.push('</array>');
  } else if (isPlistDict(value)) {
    parts.push('<dict>');
    writeDictEntries(value, parts);
    parts.push('</dict>');
  }
}

/** Appends each key and value of `dict`, in its order. */
export function writeDictEntries(dict: PlistDict, parts: string[]): void {
  for (const key of Object.keys(dict)) {
    parts.push(`<key>${escapeText(key)}</key>`);
    writePlistValue(dict[key], parts);
  }
}

/** The XML element of `value`. */
export function plistXml(value: PlistValue): string {
  const parts: string[] = [];
  writePlistValue(value, parts);
  return parts.join('');
}
