// Imported with extensions: the page build writes it into the entry page too.
import { html } from 'lit-html';

export function loadingScreenView(message: string) {
  return html`<section class="card center" aria-busy="true">
    <div class="spinner" aria-hidden="true"></div>
    <h2>Getting things ready</h2>
    <p class="muted">${message}</p>
  </section>`;
}
