// The start screen: the local workspace, the e-mail link and the reviewers' password form.
import { html, nothing } from 'lit-html';
import { keyed } from 'lit-html/directives/keyed.js';
import { live } from 'lit-html/directives/live.js';
import { isBusy, type App } from '../app/app';
import { signInWithEmailLink, signInWithPassword } from '../app/session/sign-in';
import { openLocalWorkspace } from '../app/session/transitions';
import { PRODUCT_NAME } from '../identity';
import { noticeView } from './notices';

/** A form's submit: the page handles it, the browser does not navigate. */
/** A form's submit: the handler gets the text of its fields, by name. */
function submitted(handler: (text: (name: string) => string) => void) {
  return (event: SubmitEvent) => {
    event.preventDefault();
    const fields = new FormData(event.currentTarget as HTMLFormElement);
    handler((name) => {
      const value = fields.get(name);
      return typeof value === 'string' ? value : '';
    });
  };
}

function submitButton(busy: boolean, label: string, busyLabel: string) {
  return html`<button type="submit" class="primary-button wide arrow-button" ?disabled=${busy}>${busy ? busyLabel : html`${label}<span aria-hidden="true">→</span>`}</button>`;
}

// The reviewers' section opens on request and closes again with every render,
// so a refused password shows its notice with the section folded away.
export function startScreenView(app: App, message?: string, messageKind?: 'error') {
  const page = app.page;
  return html`<section class="card auth-card">
    <div class="icon-badge" aria-hidden="true">⌘</div>
    <p class="kicker">Build Apple Shortcuts for iPhone</p>
    <h2>Build iPhone automations visually, right here on Windows</h2>
    <p class="lead">The complete visual editor works locally on this PC. You need no account and no internet connection until you sign a Shortcut and send it to your iPhone.</p>
    ${keyed(page.notice, message === undefined ? nothing : noticeView(messageKind === 'error' ? 'error' : 'success', message))}
    <div class="start-actions">
      <h3>Start building</h3>
      <button type="button" class="primary-button wide arrow-button" id="try-button" @click=${() => openLocalWorkspace(app)}>Open the ${PRODUCT_NAME} workspace<span aria-hidden="true">→</span></button>
      <p class="small">Build, edit, save, reopen, and validate locally.</p>
    </div>
    <div class="divider"><span>Or sign in to sign and send Shortcuts to iPhone</span></div>
    <form id="magic-link-form" class="auth-form" @submit=${submitted((text) => void signInWithEmailLink(app, text('email')))}>
      <label for="email">Email address</label>
      <input id="email" name="email" type="email" autocomplete="email" required placeholder="you@example.com"/>
      ${submitButton(isBusy(page, 'email-link'), 'Email me a sign-in link', 'Sending…')}
    </form>
    <p class="fine-print">Your sign-in stays securely saved on this PC and refreshes automatically.</p>
    <details class="certification-access" .open=${live(false)}>
      <summary>Microsoft Store certification access</summary>
      <div class="password-sign-in">
        <h3>Reviewer sign-in</h3>
        <p class="small">Use the test account supplied in the notes of the store submission.</p>
        <form id="password-form" class="auth-form" @submit=${submitted((text) => void signInWithPassword(app, text('email'), text('password')))}>
          <label for="password-email">Test account email</label>
          <input id="password-email" name="email" type="email" autocomplete="username" required placeholder="reviewer@example.com"/>
          <label for="password">Password</label>
          <input id="password" name="password" type="password" autocomplete="current-password" required/>
          ${submitButton(isBusy(page, 'password-sign-in'), 'Sign in and open the workspace', 'Signing in…')}
        </form>
      </div>
    </details>
  </section>`;
}
