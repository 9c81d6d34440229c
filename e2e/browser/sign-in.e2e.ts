// The built page outside the host against the local stand-in: the screens,
// both sign-ins, sign-out, the error screen and the narrow layout.
import { describe, expect, test } from 'vitest';
import { mailedLink } from '../support/backend';
import { backdropFiltered, openPage as openPageOf, usePageAgainstBackend } from './page-harness';

const harness = usePageAgainstBackend();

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
