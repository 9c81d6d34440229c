// Turns a shortcut's name into the stem of every file the system writes.
import { trimWhiteSpace } from './encoding-text';

const MAX_STEM_UNITS = 100;
const UNTITLED = 'Untitled Shortcut';

// Characters Windows refuses in file names, and the C0 controls.
const FORBIDDEN = /[<>:"/\\|?*\u0000-\u001f]/g;
// Windows drops trailing dots and spaces silently, which would change the name.
const TRAILING_DOTS_AND_SPACES = /[. ]+$/;

export function sanitizeFileName(name: string): string {
  let stem = trimWhiteSpace(name).replace(FORBIDDEN, '-').replace(TRAILING_DOTS_AND_SPACES, '');
  if (stem.length > MAX_STEM_UNITS) {
    // Never split a surrogate pair: drop the whole character instead.
    const last = stem.charCodeAt(MAX_STEM_UNITS - 1);
    const next = stem.charCodeAt(MAX_STEM_UNITS);
    const splitsPair = last >= 0xd800 && last <= 0xdbff && next >= 0xdc00 && next <= 0xdfff;
    stem = stem.slice(0, splitsPair ? MAX_STEM_UNITS - 1 : MAX_STEM_UNITS);
  }
  return stem === '' ? UNTITLED : stem;
}
