// "Open on your iPhone": the QR code a phone's camera reads, the link it
// holds, "Copy link", and until when the link works.
import { html, nothing, svg } from 'lit-html';
import type { App } from '../../app/app';
import { linkExpiryText } from '../../app/builds/build-texts';
import { copyPhoneLink, visiblePhoneLink } from '../../app/builds/phone-link';
import { qrShape } from '../../app/builds/qr-code';

/** Pixels per module, and the least width a camera reads from a screen at a glance. */
const MODULE_PIXELS = 4;
const LEAST_WIDTH = 200;

function qrCodeView(url: string) {
  const { size, path } = qrShape(url);
  const width = Math.max(LEAST_WIDTH, size * MODULE_PIXELS);
  return html`<svg id="phone-link-qr" class="qr-code" role="img" aria-label="QR code of the link" width=${width} height=${width} viewBox=${`0 0 ${size} ${size}`} shape-rendering="crispEdges">${svg`<rect width=${size} height=${size} fill="#fff"></rect><path d=${path} fill="#000"></path>`}</svg>`;
}

export function phoneLinkPanelView(app: App) {
  const link = visiblePhoneLink(app.page);
  if (link === undefined) return nothing;
  return html`<section id="phone-link-panel" class="phone-link-panel" aria-labelledby="phone-link-title">
    <h3 id="phone-link-title">Open on your iPhone</h3>
    <p class="small">Point the iPhone’s camera at the code, or open the link on the iPhone, to fetch ${link.fileName}.</p>
    ${qrCodeView(link.url)}
    <p class="phone-link-url"><a id="phone-link-url" href=${link.url} rel="noopener noreferrer">${link.url}</a></p>
    <div class="phone-link-buttons">
      <button type="button" class="secondary-button" id="copy-link-button" @click=${() => void copyPhoneLink(app)}>${link.copied ? '✓ Link copied' : 'Copy link'}</button>
      <span class="small">${linkExpiryText(link.expiresAt)}</span>
    </div>
  </section>`;
}
