// The two sign-in forms and leaving the workspace.
import type { App } from '../app/app';
import { showState } from '../app/app';
import { errorText } from '../app/error-text';
import { trimWhiteSpace } from '../core';
import { isNativeHost } from '../host/native-host';
import { trackEvent } from './analytics';

/** Where the mailed link returns: the deep-link scheme inside the host, the page outside. */
export function emailRedirectAddress(): string {
  return isNativeHost() ? 'stepwright://auth' : `${location.origin}/auth/callback`;
}

function formText(form: HTMLFormElement, name: string): string {
  const value = new FormData(form).get(name);
  return typeof value === 'string' ? value : '';
}

function markBusy(form: HTMLFormElement, label: string): void {
  const button = form.querySelector<HTMLButtonElement>('button[type="submit"]');
  if (!button) return;
  button.disabled = true;
  button.textContent = label;
}

/** Submit of the e-mail form: asks the backend to mail a one-time link. */
export async function signInWithEmailLink(app: App, form: HTMLFormElement): Promise<void> {
  const email = trimWhiteSpace(formText(form, 'email'));
  if (email === '') return;
  markBusy(form, 'Sending…');
  let failure: string | undefined;
  try {
    const { error } = await app.cloud.auth.signInWithOtp({
      email,
      options: { emailRedirectTo: emailRedirectAddress() },
    });
    if (error) failure = errorText(error);
  } catch (thrown) {
    failure = errorText(thrown);
  }
  if (failure !== undefined) {
    app.page.emailDialogOpen = false;
    showState(app, { kind: 'error', message: failure });
    return;
  }
  app.page.emailDialogOpen = true;
  trackEvent(app.cloud, 'account_sign_in_requested', { method: 'email' });
  showState(app, { kind: 'signed-out', message: `Check ${email} for your secure sign-in link.` });
}

/** Submit of the reviewers' password form; success arrives as a SIGNED_IN announcement. */
export async function signInWithPasswordForm(app: App, form: HTMLFormElement): Promise<void> {
  const email = trimWhiteSpace(formText(form, 'email'));
  const password = formText(form, 'password');
  if (email === '' || password === '') return;
  markBusy(form, 'Signing in…');
  app.page.localWorkspace = false;
  app.page.passwordSignIn = true;
  let failure: string | undefined;
  try {
    const { error } = await app.cloud.auth.signInWithPassword({ email, password });
    if (error) failure = errorText(error);
  } catch (thrown) {
    failure = errorText(thrown);
  }
  if (failure === undefined) return;
  app.page.passwordSignIn = false;
  showState(app, { kind: 'signed-out', message: failure, messageKind: 'error' });
}

/** "Sign out" when signed in; "Back to start" from the local workspace, which calls no backend. */
export async function signOutOrLeave(app: App): Promise<void> {
  if (!app.page.localWorkspace) {
    try {
      await app.cloud.auth.signOut();
    } catch {
      // The client removes the local session whatever the backend answers.
    }
  }
  app.page.localWorkspace = false;
  app.page.passwordSignIn = false;
  showState(app, { kind: 'signed-out' });
}
