import { html } from 'lit-html';
import type { App } from '../app/app';
import { retryStart } from '../app/start';

export function errorScreenView(app: App, message: string) {
  return html`<section class="card center">
    <div class="icon-badge error-badge" aria-hidden="true">!</div>
    <h2>Something went sideways</h2>
    <p class="muted">${message}</p>
    <button type="button" class="secondary-button" id="retry-button" @click=${() => void retryStart(app)}>Try again</button>
  </section>`;
}
