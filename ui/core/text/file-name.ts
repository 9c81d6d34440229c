// Turns a shortcut's name into the stem of every file the system writes.
import { trimWhiteSpace } from './text';

const MAX_STEM_UNITS = 100;
const UNTITLED = 'Untitled Shortcut';

// Characters Windows refuses in file names, and the C0 controls.
// eslint-disable-next-line no-control-regex -- matching these controls is the point
const FORBIDDEN = /[<>:"/\\|?*\u0000-\u001f]/g;
// A surrogate without its partner: no UTF-8 text can hold it, so the host could not
// take the name. It becomes U+FFFD, as the host writes unpaired surrogates in paths,
// which keeps the stem's length and shows that a character was lost.
const UNPAIRED_SURROGATE =
  /[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;
// Windows drops trailing dots and spaces silently, which would change the name.
// A backwards scan: the regular expression /[. ]+$/ is quadratic on long runs
// of dots and spaces inside a name.
function withoutTrailingDotsAndSpaces(text: string): string {
  let end = text.length;
  while (end > 0 && (text[end - 1] === '.' || text[end - 1] === ' ')) end -= 1;
  return text.slice(0, end);
}

export function sanitizeFileName(name: string): string {
  let stem = withoutTrailingDotsAndSpaces(
    trimWhiteSpace(name).replace(FORBIDDEN, '-').replace(UNPAIRED_SURROGATE, '\ufffd'),
  );
  if (stem.length > MAX_STEM_UNITS) {
    // Never split a surrogate pair: drop the whole character instead.
    const last = stem.charCodeAt(MAX_STEM_UNITS - 1);
    const next = stem.charCodeAt(MAX_STEM_UNITS);
    const splitsPair = last >= 0xd800 && last <= 0xdbff && next >= 0xdc00 && next <= 0xdfff;
    stem = stem.slice(0, splitsPair ? MAX_STEM_UNITS - 1 : MAX_STEM_UNITS);
  }
  return stem === '' ? UNTITLED : stem;
}
