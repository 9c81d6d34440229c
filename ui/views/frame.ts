// The frame around every screen: the brand header and the footer.
import { analyticsEnabled } from '../cloud/analytics';
import { APP_VERSION, PRODUCT_NAME } from '../identity';
import { escapeHtml } from './escape';
import { headerMarkup } from './header';

export function frameMarkup(screen: string, dialog: string): string {
  return `<main class="shell">
  ${headerMarkup()}
  ${screen}
  ${dialog}
  ${footerMarkup()}
</main>`;
}

function footerMarkup(): string {
  const analytics = analyticsEnabled() ? 'on' : 'off';
  return `<footer class="footer">
    <span>${escapeHtml(`${PRODUCT_NAME} · v${APP_VERSION}`)}</span>
    <button type="button" class="link-button" id="feedback-button">Send feedback</button>
    <button type="button" class="link-button" id="telemetry-toggle">Anonymous analytics: ${analytics}</button>
  </footer>`;
}
