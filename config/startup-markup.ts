// The loading screen written into the entry page when the page is built, so
// the window's first paint already shows it while the script still loads.
// It is the page's own header and loading templates written out as static
// markup; the script's first render replaces it. The footer stands empty: its
// text depends on the analytics switch stored on this installation, which only
// the first render reads. Empty, it still takes its place in the frame, so the
// loading screen sits where a rendered screen does.
import type { TemplateResult } from 'lit-html';
import { OPENING_MESSAGE } from '../ui/identity.ts';
import { headerView } from '../ui/views/header.ts';
import { loadingScreenView } from '../ui/views/loading-screen.ts';

const ESCAPES: Record<string, string> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  "'": '&#39;',
  '"': '&quot;',
};

function escaped(text: string): string {
  return text.replace(/[&<>'"]/g, (character) => ESCAPES[character]);
}

/**
 * A template whose values are all text, written out as markup. Attribute
 * values come quoted, so a value is escaped the same wherever it stands.
 */
export function staticMarkup(template: TemplateResult): string {
  return template.strings.reduce((markup, part, index) => {
    if (index === 0) return part;
    const value = template.values[index - 1];
    if (typeof value !== 'string') throw new Error('The loading screen may hold text values only.');
    const quoted = /=$/.test(markup) ? `"${escaped(value)}"` : escaped(value);
    return `${markup}${quoted}${part}`;
  }, '');
}

/** Without the templates' line breaks between tags, which would each be a text node. */
export function startupMarkup(): string {
  return `<main class="shell">${staticMarkup(headerView())}${staticMarkup(loadingScreenView(OPENING_MESSAGE))}<footer class="footer"></footer></main>`.replace(
    />\s*\n\s*</g,
    '><',
  );
}
