// @vitest-environment happy-dom
// The screens and what moves between them, driven through the rendered page.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { FakeCloud, fakeSession, settle } from '../../testing/fake-cloud';
import { installFakeBridge, removeFakeBridge, type FakeBridge } from '../../testing/fake-bridge';
import { startTestPage, type TestPage } from '../../testing/start-test-page';
import { showNotice } from '../app';
import { saveDraftNow } from '../project/draft-saving';
import { LOCAL_WORKSPACE_MESSAGE } from './transitions';
import { inLocalWorkspace } from '../state';

beforeEach(() => localStorage.clear());
afterEach(removeFakeBridge);

function screenKind(page: { app: { page: { uiState: { kind: string } } } }): string {
  return page.app.page.uiState.kind;
}

describe('start of the page and the boot sequence (T1, T2, T3)', () => {
  it('shows the loading screen before the boot sequence answers', async () => {
    document.body.innerHTML = '<div id="app"></div>';
    const cloud = new FakeCloud();
    let release: () => void = () => undefined;
    cloud.auth.getSession = () =>
      new Promise((resolve) => {
        release = () => resolve({ data: { session: null }, error: null });
      });
    const { startPage } = await import('../start');
    const { render } = await import('../../views/render');
    const root = document.querySelector<HTMLElement>('#app')!;
    const started = startPage(
      (app) => ({
        render: () => render(app, root),
        revealNotice: () => undefined,
        offerDownload: () => undefined,
      }),
      cloud.asClient(),
    );
    await settle();
    expect(root.querySelector('.card.center h2')?.textContent).toBe('Getting things ready');
    expect(root.textContent).toContain('Opening Flowkiln…');
    expect(root.querySelector('.spinner')).not.toBeNull();
    release();
    await started;
    expect(root.querySelector('#try-button')).not.toBeNull();
  });

  it.each([
    ['no stored session', () => new FakeCloud(), 'signed-out'],
    [
      'a stored session',
      () => Object.assign(new FakeCloud(), { session: fakeSession() }),
      'workspace',
    ],
    [
      'an unreadable session',
      () => Object.assign(new FakeCloud(), { getSessionError: new Error('Session is corrupt.') }),
      'error',
    ],
  ])('with %s ends on the %s screen', async (_, makeCloud, kind) => {
    const page = await startTestPage(makeCloud());
    expect(screenKind(page)).toBe(kind);
    if (kind === 'error') expect(page.text()).toContain('Session is corrupt.');
  });

  it('records app_opened and account_signed_in once per version', async () => {
    const first = await startTestPage(Object.assign(new FakeCloud(), { session: fakeSession() }));
    expect(first.cloud.eventNames()).toEqual(['app_opened', 'account_signed_in']);
    const second = await startTestPage(Object.assign(new FakeCloud(), { session: fakeSession() }));
    expect(second.cloud.eventNames()).toEqual([]);
  });

  it('fails start-up with "App root was not found." and shows nothing', async () => {
    document.body.innerHTML = '<div id="elsewhere"></div>';
    const { startPage } = await import('../start');
    const { createScreen } = await import('../../views/render');
    await expect(startPage(createScreen, new FakeCloud().asClient())).rejects.toThrow(
      'App root was not found.',
    );
    expect(document.body.innerHTML).toBe('<div id="elsewhere"></div>');
  });
});

describe('the start screen', () => {
  it('opens the local workspace with the sample project, again as it was left (T4)', async () => {
    const page = await startTestPage();
    await page.click('#try-button');
    expect(inLocalWorkspace(page.app.page)).toBe(true);
    expect(page.text()).toContain(LOCAL_WORKSPACE_MESSAGE);
    expect(page.root.querySelector('.local-workspace-notice')).not.toBeNull();
    expect(page.root.querySelector('#workspace-sign-out-button')?.textContent).toBe(
      'Back to start',
    );

    const actions = page.app.page.projectActions;
    await page.click('#workspace-sign-out-button');
    expect(page.cloud.calls).not.toContain('signOut'); // T12: no backend call
    expect(screenKind(page)).toBe('signed-out');
    await page.click('#try-button');
    expect(page.app.page.projectActions).toBe(actions);
    expect(page.text()).toContain(LOCAL_WORKSPACE_MESSAGE);
    expect(page.cloud.eventNames().filter((e) => e === 'local_workspace_opened')).toHaveLength(1);
  });

  it('leaves the local workspace to sign in with the project kept (T13)', async () => {
    const page = await startTestPage();
    await page.click('#try-button');
    await page.click('#local-sign-in-button');
    expect(screenKind(page)).toBe('signed-out');
    expect(inLocalWorkspace(page.app.page)).toBe(false);
    const notice = page.root.querySelector('.notice.success[role="status"]');
    expect(notice?.textContent).toMatch(/\. Your project is still here\.$/);
  });

  it('mails a link, opens the dialog and records the request (T5)', async () => {
    const page = await startTestPage();
    const submit = page.root.querySelector<HTMLButtonElement>(
      '#magic-link-form button[type="submit"]',
    )!;
    let labelWhileSending = '';
    page.cloud.auth.signInWithOtp = async (credentials) => {
      labelWhileSending = `${submit.disabled} ${submit.textContent}`;
      page.cloud.redirects.push(credentials.options?.emailRedirectTo);
      return { data: {}, error: null };
    };
    await page.submit('#magic-link-form', { email: '  ann@example.com ' });
    expect(labelWhileSending).toBe('true Sending…');
    expect(page.cloud.redirects).toEqual([`${location.origin}/auth/callback`]);
    expect(page.text()).toContain('Check ann@example.com for your secure sign-in link.');
    expect(page.root.querySelector('[role="dialog"]')?.textContent).toContain('Check your email');
    expect(document.activeElement?.id).toBe('email-dialog-close');
    expect(page.cloud.eventNames()).toContain('account_sign_in_requested');
    expect(page.cloud.inserts.at(-1)?.row).toMatchObject({ metadata: { method: 'email' } });
  });

  it('shows the backend refusal of a link request on the error screen (T6)', async () => {
    const page = await startTestPage(
      Object.assign(new FakeCloud(), { otpError: new Error('Email rate limit exceeded') }),
    );
    await page.submit('#magic-link-form', { email: 'ann@example.com' });
    expect(screenKind(page)).toBe('error');
    expect(page.text()).toContain('Email rate limit exceeded');
    expect(page.app.page.emailDialogOpen).toBe(false);
  });

  it('keeps a refused password on the start screen as an error notice (T7)', async () => {
    const page = await startTestPage(
      Object.assign(new FakeCloud(), { passwordError: new Error('Invalid login credentials') }),
    );
    await page.submit('#password-form', { email: 'r@example.com', password: 'wrong' });
    expect(screenKind(page)).toBe('signed-out');
    expect(page.root.querySelector('.notice.error[role="alert"]')?.textContent).toBe(
      'Invalid login credentials',
    );
    expect(page.app.page.passwordSignIn).toBe(false);
  });

  it('opens the workspace after a password sign-in without account_signed_in (T8, T9)', async () => {
    const page = await startTestPage();
    await page.submit('#password-form', { email: 'r@example.com', password: 'right' });
    expect(screenKind(page)).toBe('workspace');
    expect(page.app.page.passwordSignIn).toBe(true);
    expect(page.root.querySelector('#workspace-sign-out-button')?.textContent).toBe('Sign out');
    expect(page.cloud.eventNames()).not.toContain('account_signed_in');
  });

  it.each([
    ['#magic-link-form', { email: '   ' }],
    ['#password-form', { email: 'r@example.com', password: '' }],
  ])('does nothing for %s with an empty value', async (form, values) => {
    const page = await startTestPage();
    await page.submit(form, values);
    expect(page.cloud.calls).toEqual(['getSession']);
    expect(screenKind(page)).toBe('signed-out');
  });
});

/** What tells the signed-in workspace from the local one. */
function workspaceShown(page: TestPage) {
  const shown = (selector: string) => page.root.querySelector(selector) !== null;
  return {
    screen: screenKind(page),
    wayOut: page.root.querySelector('#workspace-sign-out-button')?.textContent,
    sign: page.root.querySelector('.workspace-toolbar [data-build-mode="sign"]')?.textContent,
    localNotice: shown('.local-workspace-notice'),
    cloudStep: shown('#save-cloud-button'),
    builds: shown('#builds-section'),
  };
}

const SIGNED_IN_WORKSPACE = {
  screen: 'workspace',
  wayOut: 'Sign out',
  sign: 'Sign & stage→',
  localNotice: false,
  cloudStep: true,
  builds: true,
};

describe('a sign-in while the local workspace is open', () => {
  it.each<[string, (page: TestPage, bridge: FakeBridge) => Promise<void>]>([
    [
      'the password, after "Back to start"',
      async (page) => {
        await page.click('#workspace-sign-out-button');
        await page.submit('#password-form', { email: 'r@example.com', password: 'right' });
      },
    ],
    [
      'a mailed link the host hands to the running page',
      async (_, bridge) => {
        bridge.raise(['stepwright://auth?code=mailed']);
        await settle();
      },
    ],
    [
      'the client announcing a session another window signed in',
      async (page) => {
        page.cloud.signIn();
        await settle();
      },
    ],
  ])('by %s opens the signed-in workspace, whose "Sign out" signs out', async (_, signIn) => {
    const bridge = installFakeBridge({});
    const page = await startTestPage(
      Object.assign(new FakeCloud(), { validCodes: new Set(['mailed']) }),
    );
    await page.submit('#magic-link-form', { email: 'ann@example.com' });
    await page.click('#email-dialog-close');
    await page.click('#try-button');
    expect(workspaceShown(page)).toMatchObject({ wayOut: 'Back to start', localNotice: true });

    await signIn(page, bridge);
    expect(workspaceShown(page)).toEqual(SIGNED_IN_WORKSPACE);
    await page.click('#workspace-sign-out-button');
    expect(page.cloud.calls).toContain('signOut');
    expect(page.cloud.session).toBeNull();
    expect(screenKind(page)).toBe('signed-out');
  });
});

describe('the signed-in workspace', () => {
  it('signs out at the backend and returns to the start screen (T11, T10)', async () => {
    const page = await startTestPage(Object.assign(new FakeCloud(), { session: fakeSession() }));
    page.app.page.passwordSignIn = true;
    await page.click('#workspace-sign-out-button');
    expect(page.cloud.calls).toContain('signOut');
    expect(screenKind(page)).toBe('signed-out');
    expect(page.app.page.passwordSignIn).toBe(false);
  });

  it('re-enters the workspace on SIGNED_IN, dropping its notices and keeping the project (T9)', async () => {
    const page = await startTestPage(Object.assign(new FakeCloud(), { session: fakeSession() }));
    const actions = page.app.page.projectActions;
    showNotice(page.app, undefined, 'Something failed.');
    expect(page.root.querySelector('.notice.error')).not.toBeNull();
    page.cloud.announce('SIGNED_IN', page.cloud.session);
    await settle();
    expect(page.root.querySelector('.notice')).toBeNull();
    expect(page.app.page.projectActions).toBe(actions);
  });

  it('keeps the start notice about the draft as one element when the restored session is announced', async () => {
    const before = await startTestPage();
    await before.click('#try-button');
    await saveDraftNow(before.app.drafts, before.app.page);
    const cloud = Object.assign(new FakeCloud(), { session: fakeSession() });
    const page = await startTestPage(cloud);
    const notice = page.root.querySelector('.notice.success');
    expect(notice?.textContent).toMatch(/^Restored /);
    cloud.announce('SIGNED_IN', cloud.session);
    await settle();
    expect(page.root.querySelector('.notice.success')).toBe(notice);
  });

  it('goes to the start screen when the client announces SIGNED_OUT (T10)', async () => {
    const page = await startTestPage(Object.assign(new FakeCloud(), { session: fakeSession() }));
    page.cloud.announce('SIGNED_OUT', null);
    expect(screenKind(page)).toBe('signed-out');
  });
});

describe('notices and the dialog', () => {
  it('ignores showNotice outside the workspace', async () => {
    const page = await startTestPage();
    const before = page.root.innerHTML;
    showNotice(page.app, 'Project exported to /tmp/x.', 'Oops.');
    expect(screenKind(page)).toBe('signed-out');
    expect(page.root.innerHTML).toBe(before);
  });

  it('shows a workspace error as a focusable alert and drops the earlier warning', async () => {
    const page = await startTestPage(Object.assign(new FakeCloud(), { session: fakeSession() }));
    page.app.page.uiState = { kind: 'workspace', session: fakeSession(), warning: 'Careful.' };
    showNotice(page.app, undefined, 'Import failed.');
    const alert = page.root.querySelector('.notice.error');
    expect(alert?.getAttribute('role')).toBe('alert');
    expect(alert?.getAttribute('tabindex')).toBe('-1');
    expect(page.root.querySelector('.notice.warning')).toBeNull();
  });

  it('keeps the dialog open when the sign-in completes beneath it, until "Got it"', async () => {
    const page = await startTestPage();
    await page.submit('#magic-link-form', { email: 'ann@example.com' });
    page.cloud.signIn();
    await settle();
    expect(screenKind(page)).toBe('workspace');
    expect(page.root.querySelector('[role="dialog"]')).not.toBeNull();
    await page.click('#email-dialog-close');
    expect(page.root.querySelector('[role="dialog"]')).toBeNull();
    expect(screenKind(page)).toBe('workspace');
  });

  it('flips and keeps the analytics switch; while off nothing is recorded', async () => {
    const page = await startTestPage();
    const toggle = () => page.root.querySelector('#telemetry-toggle')?.textContent;
    expect(toggle()).toBe('Anonymous analytics: on');
    await page.click('#telemetry-toggle');
    expect(toggle()).toBe('Anonymous analytics: off');
    expect(localStorage.getItem('flowkiln-anonymous-analytics')).toBe('off');
    const before = page.cloud.inserts.length;
    await page.click('#try-button');
    expect(page.cloud.inserts.length).toBe(before);
    expect(localStorage.getItem('flowkiln-event-1.0.4-local_workspace_opened')).toBeNull();
  });
});

describe('deep links inside the host (T16, T17)', () => {
  const installBridge = (startLinks: string[] | undefined) => installFakeBridge({ startLinks });

  it('signs in with the code of a start link before the boot sequence', async () => {
    const bridge = installBridge(['stepwright://auth?code=good']);
    const cloud = Object.assign(new FakeCloud(), { validCodes: new Set(['good']) });
    const page = await startTestPage(cloud);
    expect(cloud.calls.slice(0, 1)).toEqual(['exchangeCodeForSession good']);
    expect(workspaceShown(page)).toEqual(SIGNED_IN_WORKSPACE);
    expect(bridge.sent.map((m) => (m.kind === 'invoke' ? m.command : m.kind))).toEqual([
      'read_draft',
      'listen',
      'start-deep-links',
    ]);
  });

  it.each([
    ['another host', 'stepwright://elsewhere?code=good'],
    ['no code and no tokens', 'stepwright://auth'],
    ['tokens in the fragment', 'stepwright://auth#access_token=a&refresh_token=r'],
    ['another scheme', 'https://auth?code=good'],
  ])('ignores a link with %s', async (_, link) => {
    installBridge([link]);
    const cloud = Object.assign(new FakeCloud(), { validCodes: new Set(['good']) });
    const page = await startTestPage(cloud);
    expect(cloud.calls).toEqual(['getSession']);
    expect(screenKind(page)).toBe('signed-out');
  });

  it('stays on the start screen when a code is refused', async () => {
    installBridge(['stepwright://auth?code=expired']);
    const page = await startTestPage();
    expect(screenKind(page)).toBe('signed-out');
  });

  it('handles links the host announces later, and drops their failures', async () => {
    const bridge = installBridge(undefined);
    const cloud = Object.assign(new FakeCloud(), { validCodes: new Set(['later']) });
    const page = await startTestPage(cloud);
    bridge.raise(['not a url']);
    await settle();
    expect(screenKind(page)).toBe('signed-out');
    bridge.raise(['stepwright://auth?code=later']);
    await settle();
    expect(screenKind(page)).toBe('workspace');
  });

  it('shows an unreadable start link on the error screen; "Try again" boots without a second listener', async () => {
    const bridge = installBridge(['not a url']);
    const page = await startTestPage();
    expect(screenKind(page)).toBe('error');
    expect(page.root.querySelector('#retry-button')).not.toBeNull();
    const actions = page.app.page.projectActions;
    await page.click('#retry-button');
    expect(screenKind(page)).toBe('signed-out');
    expect(page.app.page.projectActions).toBe(actions);
    expect(bridge.sent.filter((m) => m.kind === 'listen')).toHaveLength(1);
  });

  it('asks for the link to return through the deep-link scheme', async () => {
    installBridge(undefined);
    const page = await startTestPage();
    await page.submit('#magic-link-form', { email: 'ann@example.com' });
    expect(page.cloud.redirects).toEqual(['stepwright://auth']);
  });
});
