// The frame around every screen: the brand header and the footer.
import { html, nothing, type TemplateResult } from 'lit-html';
import type { App } from '../app/app';
import { openFeedbackPage } from '../app/session/feedback';
import { toggleAnalytics } from '../app/session/transitions';
import { analyticsEnabled } from '../cloud/analytics';
import { APP_VERSION, PRODUCT_NAME } from '../identity';
import { emailDialogView } from './email-dialog';
import { headerView } from './header';

export function frameView(app: App, screen: TemplateResult) {
  return html`<main class="shell">
    ${headerView()} ${screen} ${app.page.emailDialogOpen ? emailDialogView(app) : nothing}
    ${footerView(app)}
  </main>`;
}

function footerView(app: App) {
  return html`<footer class="footer">
    <span>${PRODUCT_NAME} · v${APP_VERSION}</span>
    <button type="button" class="link-button" id="feedback-button" @click=${() => void openFeedbackPage()}>Send feedback</button>
    <button type="button" class="link-button" id="telemetry-toggle" @click=${() => toggleAnalytics(app)}>Anonymous analytics: ${analyticsEnabled() ? 'on' : 'off'}</button>
  </footer>`;
}
