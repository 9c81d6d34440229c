// The two sign-in forms and leaving the workspace.
import { trackEvent } from '../../cloud/analytics';
import { trimWhiteSpace } from '../../core';
import { isNativeHost } from '../../host/native-host';
import { endBusy, showState, startBusy, type App } from '../app';
import { errorText } from '../error-text';

/** Where the mailed link returns: the deep-link scheme inside the host, the page outside. */
export function emailRedirectAddress(): string {
  return isNativeHost() ? 'stepwright://auth' : `${location.origin}/auth/callback`;
}

function formText(form: HTMLFormElement, name: string): string {
  const value = new FormData(form).get(name);
  return typeof value === 'string' ? value : '';
}

/** Submit of the e-mail form: asks the backend to mail a one-time link. */
export async function signInWithEmailLink(app: App, form: HTMLFormElement): Promise<void> {
  const email = trimWhiteSpace(formText(form, 'email'));
  if (email === '') return;
  startBusy(app, 'email-link');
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
  endBusy(app.page, 'email-link');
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
  app.page.localWorkspace = false;
  app.page.passwordSignIn = true;
  startBusy(app, 'password-sign-in');
  let failure: string | undefined;
  try {
    const { error } = await app.cloud.auth.signInWithPassword({ email, password });
    if (error) failure = errorText(error);
  } catch (thrown) {
    failure = errorText(thrown);
  }
  endBusy(app.page, 'password-sign-in');
  // Success renders through the SIGNED_IN announcement, which opens the workspace.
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
