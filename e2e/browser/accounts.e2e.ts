// Two accounts on one installation (one browser profile): the draft and its
// cloud row link follow the page across restarts, and a row link made by one
// account never reaches the other's workspace.
import type { Page } from 'playwright-core';
import { expect, test } from 'vitest';
import { signedInUser } from '../../backend/local/test-support';
import { usePageAgainstBackend } from './page-harness';

const harness = usePageAgainstBackend();

interface Row {
  id: string;
  user_id: string;
  name: string;
  updated_at: string;
}

async function projectRows(): Promise<Row[]> {
  return (
    await harness.backend.db.query<Row>(
      'select id, user_id, name, updated_at::text from public.shortcut_projects',
    )
  ).rows;
}

async function signIn(page: Page, email: string, password: string): Promise<void> {
  await page.click('.certification-access summary');
  await page.fill('#password-email', email);
  await page.fill('#password', password);
  await page.click('#password-form button[type="submit"]');
  await page.locator('#save-cloud-button').waitFor();
}

/** Backs up and gives the method of each write to `shortcut_projects`. */
async function backUp(page: Page): Promise<string[]> {
  const writes: string[] = [];
  const record = (request: { url(): string; method(): string }) => {
    const url = new URL(request.url());
    if (url.pathname.endsWith('/rest/v1/shortcut_projects') && request.method() !== 'GET') {
      writes.push(request.method());
    }
  };
  page.on('request', record);
  await page.click('#save-cloud-button');
  await expect
    .poll(() => page.locator('.workspace-card .notice.success[role]').innerText())
    .toMatch(/^Cloud backup verified at /);
  page.off('request', record);
  return writes;
}

/** Starts the page again in the same profile, once the draft of the last change is saved. */
async function restart(page: Page): Promise<void> {
  await page.waitForTimeout(1000);
  await page.reload();
}

test('the row link follows its own account only, in one page’s life and across restarts', async () => {
  const { email: secondEmail } = await signedInUser(harness.backend);
  const [first, second] = [
    harness.backend.testAccount,
    { email: secondEmail, password: 'correct horse battery' },
  ];
  const context = await harness.chromium.browser.newContext();
  const page = await context.newPage();
  page.on('pageerror', (error) => {
    throw error;
  });
  await page.goto(harness.server.origin);

  await signIn(page, first.email, first.password);
  await page.fill('#shortcut-name', 'First account’s');
  expect(await backUp(page)).toEqual(['POST']);
  await restart(page);
  await page.locator('#save-cloud-button').waitFor();
  expect(await page.locator('.workspace-card .notice.success[role]').innerText()).toBe(
    'Restored “First account’s” with 2 actions, as you left it.',
  );
  expect(await backUp(page)).toEqual(['PATCH']);
  const [firstRow] = await projectRows();
  const others = async (known: Row[]) =>
    (await projectRows()).filter((row) => !known.some((seen) => seen.id === row.id));

  // The second account signs in while the page holds the first one's link.
  await page.click('#workspace-sign-out-button');
  await signIn(page, second.email, second.password);
  await page.fill('#shortcut-name', 'Second account’s');
  expect(await backUp(page)).toEqual(['POST']);
  expect(await projectRows()).toContainEqual(firstRow);
  const [secondRow, ...more] = await others([firstRow]);
  expect(more).toEqual([]);
  expect(secondRow.name).toBe('Second account’s');
  expect(secondRow.user_id).not.toBe(firstRow.user_id);

  // The draft now holds the second account's link: the first account, signing
  // in after a restart, does not get it either.
  await page.click('#workspace-sign-out-button');
  await restart(page);
  await signIn(page, first.email, first.password);
  expect(await backUp(page)).toEqual(['POST']);
  expect(await projectRows()).toEqual(expect.arrayContaining([firstRow, secondRow]));
  expect(await others([firstRow, secondRow])).toEqual([
    expect.objectContaining({ user_id: firstRow.user_id, name: 'Second account’s' }),
  ]);
  await context.close();
});
