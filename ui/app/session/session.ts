// The boot sequence, the session check, the deep-link callback and the
// reaction to the client's auth-state announcements.
import { trackOncePerVersion } from '../../cloud/analytics';
import { refreshBuilds } from '../builds/build-list';
import { openWorkspace } from './workspace-opening';
import { isNativeHost, loadHostApi } from '../../host/native-host';
import { OPENING_MESSAGE } from '../../identity';
import { showState, type App } from '../app';
import { errorText } from '../error-text';
import { AUTH_LINK } from './sign-in';

/** The boot sequence: at start and by "Try again". */
export async function startApp(app: App): Promise<void> {
  showState(app, { kind: 'loading', message: OPENING_MESSAGE });
  const { data, error } = await app.cloud.auth.getSession();
  if (error) {
    showState(app, { kind: 'error', message: errorText(error) });
    return;
  }
  if (!data.session) {
    showState(app, { kind: 'signed-out' });
    return;
  }
  await checkSession(app);
}

/** Opens the workspace for a stored session, or the start screen without one. */
export async function checkSession(app: App): Promise<void> {
  let session = null;
  try {
    session = (await app.cloud.auth.getSession()).data.session;
  } catch {
    // An unreadable session counts as none.
  }
  if (!session) {
    showState(app, { kind: 'signed-out' });
    return;
  }
  if (!app.page.passwordSignIn) trackOncePerVersion(app.cloud, 'account_signed_in');
  openWorkspace(app, session);
  await refreshBuilds(app);
}

/**
 * Signs in with the code of a "stepwright://auth" link. Links carrying tokens
 * in their fragment are ignored: anyone can make the application open a link,
 * and such tokens would sign it into whoever's account made them. Only the
 * code of a link requested on this installation completes (its verifier is
 * stored here).
 */
export async function handleAuthUrls(app: App, urls: readonly string[]): Promise<void> {
  for (const text of urls) {
    const url = new URL(text);
    if (`${url.protocol}//${url.host}` !== AUTH_LINK) continue;
    const code = url.searchParams.get('code');
    if (code === null) continue;
    try {
      await app.cloud.auth.exchangeCodeForSession(code);
    } catch {
      // A refused or expired code leaves the screen as it is.
    }
  }
}

/**
 * Inside the host: listens for links the host announces, then handles the
 * links the process was started with. Runs once per page, never on "Try again".
 */
export async function setUpDeepLinks(app: App): Promise<void> {
  if (!isNativeHost()) return;
  const host = await loadHostApi();
  await host.onDeepLink((urls) => {
    handleAuthUrls(app, urls).catch(() => undefined);
  });
  await handleAuthUrls(app, (await host.getStartDeepLinks()) ?? []);
}

/** Registered once, before the first render. */
export function listenToAuthChanges(app: App): void {
  app.cloud.auth.onAuthStateChange((event, session) => {
    if (event === 'SIGNED_IN' && session) {
      // Deferred: the client still holds its session lock while it announces,
      // and the session check asks it for the session again.
      setTimeout(() => void checkSession(app), 0);
    } else if (event === 'SIGNED_OUT') {
      app.page.passwordSignIn = false;
      showState(app, { kind: 'signed-out' });
    }
  });
}
