// Every value placed into markup passes through here, in text and attributes alike.
const REPLACEMENTS: Record<string, string> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  "'": '&#39;',
  '"': '&quot;',
};

export function escapeHtml(text: string): string {
  return text.replace(/[&<>'"]/g, (character) => REPLACEMENTS[character]);
}
