// The built page outside the host against the local stand-in: the screens,
// both sign-ins, sign-out, every road of sign-in from the local workspace, the
// error screen and the narrow layout.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { mailedLink } from '../support/backend';
import { announceDeepLinks, standInForHost } from './host-stand-in';
import {
  backdropFiltered,
  openPage as openPageOf,
  signInWithPassword,
  usePageAgainstBackend,
} from './page-harness';

const harness = usePageAgainstBackend();
let downloads: string;

beforeAll(() => {
  downloads = mkdtempSync(join(tmpdir(), 'flowkiln-e2e-downloads-'));
});

afterAll(() => rmSync(downloads, { recursive: true, force: true }));

const openPage = (width = 900, height = 900) => openPageOf(harness, { width, height });

describe('the page against the local backend', () => {
  test('opens the local workspace and goes back to start', async () => {
    const page = await openPage();
    await page.click('#try-button');
    await expect
      .poll(() => page.locator('.notice.success[role="status"]').innerText())
      .toBe('A sample project is ready. Edit it or add another action, then choose Validate.');
    await page.click('#workspace-sign-out-button');
    await page.locator('#try-button').waitFor();
    await page.context().close();
  });

  test('signs in through the mailed link on /auth/callback and comes back after a reload', async () => {
    const page = await openPage();
    const email = `link-${Date.now()}@example.com`;
    await page.fill('#email', email);
    await page.click('#magic-link-form button[type="submit"]');
    await page.locator('#email-dialog-close').waitFor();
    // The built style sheet keeps the standard property, the one Chromium reads:
    // the dialog's backdrop blurs the screen under it, and nothing else has a backdrop filter.
    expect(await backdropFiltered(page)).toEqual([
      { element: 'dialog-backdrop', filter: expect.stringMatching(/^blur\(\d+px\)$/) },
    ]);
    expect(await page.locator('.auth-card .notice.success').innerText()).toBe(
      `Check ${email} for your secure sign-in link.`,
    );
    await page.click('#email-dialog-close');

    const link = await mailedLink(harness.backend, email);
    await page.goto(link);
    await page.locator('#workspace-sign-out-button').waitFor();
    expect(new URL(page.url()).pathname).toBe('/auth/callback');
    expect(await page.locator('.card, .action-card').count()).toBeGreaterThan(1);
    expect(await backdropFiltered(page)).toEqual([]);
    expect(await page.locator('#workspace-sign-out-button').innerText()).toBe('Sign out');

    await page.reload();
    await page.locator('#workspace-sign-out-button').waitFor();
    expect(await page.evaluate(() => localStorage.getItem('quillmoor-auth-v1'))).toContain(
      'access_token',
    );
    await page.context().close();
  });

  test('signs in with the password, signs out, and shows a refused password', async () => {
    const page = await openPage();
    await page.click('.certification-access summary');
    await page.fill('#password-email', harness.backend.testAccount.email);
    await page.fill('#password', `${harness.backend.testAccount.password}-wrong`);
    await page.click('#password-form button[type="submit"]');
    const refusal = page.locator('.notice.error[role="alert"]');
    await refusal.waitFor();
    expect(await refusal.innerText()).toMatch(/invalid/i);

    await page.click('.certification-access summary');
    await page.fill('#password-email', harness.backend.testAccount.email);
    await page.fill('#password', harness.backend.testAccount.password);
    await page.click('#password-form button[type="submit"]');
    await page.locator('#workspace-sign-out-button').waitFor();
    await page.click('#workspace-sign-out-button');
    await page.locator('#try-button').waitFor();
    expect(await page.evaluate(() => localStorage.getItem('quillmoor-auth-v1'))).toBeNull();
    await page.context().close();
  });

  test('comes back signed out after "Sign out" whose backend call fails', async () => {
    const page = await openPage();
    await signInWithPassword(harness, page);
    await page.route('**/auth/v1/logout**', (route) => route.abort('connectionfailed'));
    await signOutLeavesNoSession(page);
    await page.context().close();
  });

  test('shows a refused link request on the error screen; "Try again" boots again', async () => {
    const page = await openPage();
    await page.route('**/auth/v1/otp**', (route) =>
      route.fulfill({
        status: 429,
        contentType: 'application/json',
        body: JSON.stringify({
          code: 429,
          error_code: 'over_email_send_rate_limit',
          msg: 'Email rate limit exceeded',
        }),
      }),
    );
    await page.fill('#email', 'limited@example.com');
    await page.click('#magic-link-form button[type="submit"]');
    await page.locator('#retry-button').waitFor();
    expect(await page.locator('.card.center').innerText()).toContain('Email rate limit exceeded');
    await page.click('#retry-button');
    await page.locator('#try-button').waitFor();
    await page.context().close();
  });

  test('fits a 420 px window: one column, nothing wider than the view', async () => {
    const page = await openPage(420, 640);
    for (const step of [async () => undefined, () => page.click('#try-button')]) {
      await step();
      const layout = await page.evaluate(() => ({
        scroll: document.documentElement.scrollWidth,
        shell: document.querySelector('.shell')!.getBoundingClientRect().width,
        padding: getComputedStyle(document.querySelector('.card')!).paddingLeft,
      }));
      expect(layout).toEqual({ scroll: 420, shell: 400, padding: '22px' });
    }
    await page.context().close();
  });
});

/** "Sign out" leads to the start screen and leaves no session: the next start opens no account. */
async function signOutLeavesNoSession(page: Page): Promise<void> {
  await page.click('#workspace-sign-out-button');
  await page.locator('#try-button').waitFor();
  expect(await page.evaluate(() => localStorage.getItem('quillmoor-auth-v1'))).toBeNull();
  await page.reload();
  await page.locator('#try-button').waitFor();
}

/** What tells the signed-in workspace from the local one. */
function workspaceShown(page: Page) {
  return page.evaluate(() => {
    const text = (selector: string) => document.querySelector(selector)?.textContent ?? null;
    return {
      wayOut: text('#workspace-sign-out-button'),
      sign: text('.workspace-toolbar [data-build-mode="sign"]'),
      localNotice: document.querySelector('.local-workspace-notice') !== null,
      cloudStep: document.querySelector('#save-cloud-button') !== null,
      builds: text('#builds-title'),
    };
  });
}

const LOCAL_WORKSPACE = {
  wayOut: 'Back to start',
  sign: 'Sign in to sign & export→',
  localNotice: true,
  cloudStep: false,
  builds: null,
};

const SIGNED_IN_WORKSPACE = {
  wayOut: 'Sign out',
  sign: 'Sign & stage→',
  localNotice: false,
  cloudStep: true,
  builds: 'Your builds',
};

/** The link a mailed sign-in leads to inside the host, as the backend redirects to it. */
async function hostLink(email: string): Promise<string> {
  const verify = await fetch(await mailedLink(harness.backend, email), { redirect: 'manual' });
  const link = verify.headers.get('location') ?? '';
  expect(link).toMatch(/^stepwright:\/\/auth\?code=/);
  return link;
}

interface Road {
  /** The page plays the host's page, which asks for links to "stepwright://auth". */
  host: boolean;
  /** Signs in from the local workspace, the link asked for `email`; the page that shows the result. */
  signIn(page: Page, email: string): Promise<Page>;
}

const ROADS: [string, Road][] = [
  [
    'the password, from the start screen after "Back to start"',
    {
      host: false,
      async signIn(page) {
        await page.click('#workspace-sign-out-button');
        await signInWithPassword(harness, page);
        return page;
      },
    },
  ],
  [
    'the mailed link, handed by the host to the running window',
    {
      host: true,
      async signIn(page, email) {
        await announceDeepLinks(page, [await hostLink(email)]);
        return page;
      },
    },
  ],
  [
    'the mailed link the window is started with, after it was closed',
    {
      host: true,
      async signIn(page, email) {
        const link = await hostLink(email);
        const context = page.context();
        await page.close();
        const started = await context.newPage();
        await standInForHost(started, downloads, [link]);
        await started.goto(harness.server.origin);
        return started;
      },
    },
  ],
  [
    'the mailed link, followed in another tab of the browser',
    {
      host: false,
      async signIn(page, email) {
        const other = await page.context().newPage();
        await other.goto(await mailedLink(harness.backend, email));
        await other.locator('#workspace-sign-out-button').waitFor();
        return page;
      },
    },
  ],
];

describe('a sign-in while the local workspace is open', () => {
  test.each(ROADS)(
    'by %s opens the signed-in workspace, whose "Sign out" signs out',
    async (_, road) => {
      const page = await openPageOf(harness, {
        setUp: road.host ? (page) => standInForHost(page, downloads) : undefined,
      });
      const email = `road-${Date.now()}@example.com`;
      await page.fill('#email', email);
      await page.click('#magic-link-form button[type="submit"]');
      await page.click('#email-dialog-close');
      await page.click('#try-button');
      await page.locator('#shortcut-form').waitFor();
      expect(await workspaceShown(page)).toEqual(LOCAL_WORKSPACE);

      const shown = await road.signIn(page, email);
      await expect
        .poll(() => workspaceShown(shown), { timeout: 20000 })
        .toEqual(SIGNED_IN_WORKSPACE);
      await signOutLeavesNoSession(shown);
      await shown.context().close();
    },
  );
});
