// The two sign-in forms and leaving the workspace.
import { trackEvent } from '../../cloud/analytics';
import { trimWhiteSpace } from '../../core';
import { isNativeHost } from '../../host/native-host';
import { endBusy, showState, startBusy, type App } from '../app';
import { errorText } from '../error-text';
import { inLocalWorkspace } from '../state';

/** The deep link a mailed sign-in returns to inside the host, its code in `?code=`. */
export const AUTH_LINK = 'stepwright://auth';

/** Where the mailed link returns: the deep-link scheme inside the host, the page outside. */
export function emailRedirectAddress(): string {
  return isNativeHost() ? AUTH_LINK : `${location.origin}/auth/callback`;
}

/** The sentence of a backend call that failed, by its answer or by throwing; none on success. */
async function authFailure(call: () => Promise<{ error: unknown }>): Promise<string | undefined> {
  try {
    const { error } = await call();
    return error ? errorText(error) : undefined;
  } catch (thrown) {
    return errorText(thrown);
  }
}

/** Submit of the e-mail form: asks the backend to mail a one-time link. */
export async function signInWithEmailLink(app: App, typedEmail: string): Promise<void> {
  const email = trimWhiteSpace(typedEmail);
  if (email === '') return;
  startBusy(app, 'email-link');
  const failure = await authFailure(() =>
    app.cloud.auth.signInWithOtp({ email, options: { emailRedirectTo: emailRedirectAddress() } }),
  );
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
export async function signInWithPassword(
  app: App,
  typedEmail: string,
  password: string,
): Promise<void> {
  const email = trimWhiteSpace(typedEmail);
  if (email === '' || password === '') return;
  app.page.passwordSignIn = true;
  startBusy(app, 'password-sign-in');
  const failure = await authFailure(() => app.cloud.auth.signInWithPassword({ email, password }));
  endBusy(app.page, 'password-sign-in');
  // Success renders through the SIGNED_IN announcement, which opens the workspace.
  if (failure === undefined) return;
  app.page.passwordSignIn = false;
  showState(app, { kind: 'signed-out', message: failure, messageKind: 'error' });
}

/** "Sign out" when signed in; "Back to start" from the local workspace, which calls no backend. */
export async function signOutOrLeave(app: App): Promise<void> {
  if (!inLocalWorkspace(app.page)) await signOut(app);
  app.page.passwordSignIn = false;
  showState(app, { kind: 'signed-out' });
}

/**
 * Ends the session at the backend and on this PC. When the backend cannot be
 * told, the client keeps the session it could not end there; it is then ended
 * on this PC alone, or the next start would open the account again.
 */
async function signOut(app: App): Promise<void> {
  const auth = app.cloud.auth;
  const failure = await authFailure(() => auth.signOut());
  if (failure !== undefined) await authFailure(() => auth.signOut({ scope: 'local' }));
}
