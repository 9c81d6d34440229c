// The modal shown after a sign-in link was mailed; only "Got it" closes it.
import { html } from 'lit-html';
import type { App } from '../app/app';
import { closeEmailDialog } from '../app/session/transitions';
import { SIGN_IN_SENDER } from '../settings';

export function emailDialogView(app: App, sender = SIGN_IN_SENDER) {
  return html`<div class="dialog-backdrop">
    <div class="dialog" role="dialog" aria-modal="true" aria-labelledby="email-dialog-title">
      <div class="icon-badge" aria-hidden="true">✉</div>
      <h2 id="email-dialog-title">Check your email</h2>
      <p>Your secure sign-in email is sent by <strong>Quillmoor Utilities</strong> from <strong>${sender}</strong>. Open that message and click the sign-in link. If you don’t see it, check Spam or Junk.</p>
      <button type="button" class="primary-button wide" id="email-dialog-close" data-autofocus @click=${() => closeEmailDialog(app)}>Got it</button>
    </div>
  </div>`;
}
