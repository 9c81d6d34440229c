// The small "?" beside a field label; its bubble shows the `title` on hover or focus.
import { html } from 'lit-html';

export function helpMarkView(label: string, help: string) {
  return html`<span class="field-tip" tabindex="0" role="note" title=${help} aria-label=${`${label} help`}>?</span>`;
}
