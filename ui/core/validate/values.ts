// The value rules the validator applies to single field values.
import type { ProjectAction } from '../types';

/**
 * True when the text reads as a finite number that is not below zero. The
 * language's own text-to-number reading is exactly the accepted syntax: trimmed
 * decimal with optional sign and exponent, signed "Infinity", unsigned 0x/0o/0b
 * forms, and empty text as zero.
 */
export function isNonNegativeNumberText(text: string): boolean {
  const value = Number(text);
  return Number.isFinite(value) && value >= 0;
}

/**
 * The lower-case scheme of the text parsed as an absolute URL (WHATWG rules, no
 * base), without its colon; undefined when it does not parse.
 */
export function urlScheme(text: string): string | undefined {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return undefined;
  }
  return url.protocol.slice(0, -1);
}

/** A parameter's value; a missing one (or one that is not text) counts as empty. */
export function param(action: ProjectAction, key: string): string {
  const value = Object.hasOwn(action.params, key) ? action.params[key] : undefined;
  return typeof value === 'string' ? value : '';
}
