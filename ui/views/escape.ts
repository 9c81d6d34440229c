// Every value placed into markup passes through here, in text and attributes alike.
const REPLACEMENTS: Record<string, string> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  "'": '&#39;',
  '"': '&quot;',
};

const SPECIAL = /[&<>'"]/;
const SPECIALS = /[&<>'"]/g;

export function escapeHtml(text: string): string {
  // Most values hold none of the five characters; a long project renders
  // thousands of them on every edit.
  return SPECIAL.test(text) ? text.replace(SPECIALS, (character) => REPLACEMENTS[character]) : text;
}
