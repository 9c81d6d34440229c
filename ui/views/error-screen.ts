import { escapeHtml } from './escape';

export function errorScreenMarkup(message: string): string {
  return `<section class="card center">
    <div class="icon-badge error-badge" aria-hidden="true">!</div>
    <h2>Something went sideways</h2>
    <p class="muted">${escapeHtml(message)}</p>
    <button type="button" class="secondary-button" id="retry-button">Try again</button>
  </section>`;
}
