// Turns a shortcut's name into the stem of every file the system writes.
import { trimWhiteSpace } from './encoding-text';

const MAX_STEM_UNITS = 100;
const UNTITLED = 'Untitled Shortcut';

// Characters Windows refuses in file names, and the C0 controls.
// eslint-disable-next-line no-control-regex -- matching these controls is the point
const FORBIDDEN = /[<>:"/\\|?*\u0000-\u001f]/g;
// Windows drops trailing dots and spaces silently, which would change the name.
// A backwards scan: the regular expression /[. ]+$/ is quadratic on long runs
// of dots and spaces inside a name.
function withoutTrailingDotsAndSpaces(text: string): string {
  let end = text.length;
  while (end > 0 && (text[end - 1] === '.' || text[end - 1] === ' ')) end -= 1;
  return text.slice(0, end);
}

export function sanitizeFileName(name: string): string {
  let stem = withoutTrailingDotsAndSpaces(trimWhiteSpace(name).replace(FORBIDDEN, '-'));
  if (stem.length > MAX_STEM_UNITS) {
    // Never split a surrogate pair: drop the whole character instead.
    const last = stem.charCodeAt(MAX_STEM_UNITS - 1);
    const next = stem.charCodeAt(MAX_STEM_UNITS);
    const splitsPair = last >= 0xd800 && last <= 0xdbff && next >= 0xdc00 && next <= 0xdfff;
    stem = stem.slice(0, splitsPair ? MAX_STEM_UNITS - 1 : MAX_STEM_UNITS);
  }
  return stem === '' ? UNTITLED : stem;
}
