import { escapeHtml } from './escape.ts';

export function loadingScreenMarkup(message: string): string {
  return `<section class="card center" aria-busy="true">
    <div class="spinner" aria-hidden="true"></div>
    <h2>Getting things ready</h2>
    <p class="muted">${escapeHtml(message)}</p>
  </section>`;
}
