// The brand header at the top of every screen.
// Imported with extensions: the page build also reads this file to write the
// loading screen into the entry page.
import { html } from 'lit-html';
import { PRODUCT_NAME } from '../identity.ts';

export function headerView() {
  return html`<header class="brand" aria-label=${PRODUCT_NAME}>
    <div class="brand-mark" aria-hidden="true">↗</div>
    <div class="brand-text">
      <p class="eyebrow">Quillmoor Utilities</p>
      <h1>${PRODUCT_NAME}</h1>
    </div>
  </header>`;
}
