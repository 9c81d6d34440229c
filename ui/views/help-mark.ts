// The small "?" beside a field label; its bubble shows the `title` on hover or focus.
import { escapeHtml } from './escape';

export function helpMarkMarkup(label: string, help: string): string {
  return `<span class="field-tip" tabindex="0" role="note" title="${escapeHtml(help)}" aria-label="${escapeHtml(`${label} help`)}">?</span>`;
}
