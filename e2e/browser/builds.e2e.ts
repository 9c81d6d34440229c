// A staged build on its way to the iPhone, in Chromium against the local
// stand-in: the QR code read back from the screen, the link it holds, and
// "Your builds". Signing is the host's; the host's bridge is played here.
import { mkdtempSync, rmSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { nextNotice, SIGN, type PageDriver } from '../support/page-driver';
import { expectPhoneLinkServes } from '../support/phone-link-checks';
import { standInForHost } from './host-stand-in';
import {
  backdropFiltered,
  openLocalWorkspace,
  openPage,
  pageDriver,
  signInWithPassword,
  usePageAgainstBackend,
} from './page-harness';

const harness = usePageAgainstBackend();
let downloads: string;

beforeAll(() => {
  downloads = mkdtempSync(join(tmpdir(), 'flowkiln-e2e-downloads-'));
});

afterAll(() => rmSync(downloads, { recursive: true, force: true }));

async function openSignedIn(): Promise<{ page: Page; driver: PageDriver }> {
  const page = await openPage(harness, { setUp: (page) => standInForHost(page, downloads) });
  await signInWithPassword(harness, page);
  return { page, driver: pageDriver(page) };
}

/** Signs and stages the project under that name; the signed file's path. */
async function signAs(driver: PageDriver, name: string): Promise<string> {
  await driver.type('#shortcut-name', name);
  const path = join(downloads, `${name}.signed.shortcut`);
  expect(await nextNotice(driver, () => driver.click(SIGN))).toEqual({
    kind: 'success',
    text: `Validated 2 Apple actions, signed successfully, and staged for iPhone and at ${path}.`,
  });
  return path;
}

/** The rows of "Your builds" once they are the expected names. */
async function buildsNamed(page: Page, names: string[]) {
  const read = () =>
    page.$$eval('#builds-section .build-item', (items) =>
      items.map((item) => ({
        id: item.getAttribute('data-build-id') ?? '',
        name: item.querySelector('strong')?.textContent,
        facts: item.querySelector('.small')?.textContent,
      })),
    );
  await expect.poll(async () => (await read()).map((build) => build.name)).toEqual(names);
  return read();
}

async function rows(sql: string): Promise<Record<string, unknown>[]> {
  return (await harness.backend.db.query<Record<string, unknown>>(sql)).rows;
}

describe('a staged build on its way to the iPhone', () => {
  test('Sign & stage shows a QR code that reads as the link shown, which serves the signed file', async () => {
    const { page, driver } = await openSignedIn();
    const path = await signAs(driver, 'Phone One');
    await expectPhoneLinkServes(driver, await readFile(path), 'Phone One.signed.shortcut');
    await page.context().close();
  });

  test('Your builds lists two stagings newest first, shows the code of either, and deletes one after the question', async () => {
    await rows('delete from public.shortcut_builds');
    await rows(`delete from storage.objects where bucket_id = 'shortcut-builds'`);
    const { page, driver } = await openSignedIn();
    await page.locator('#builds-section').getByText('No builds staged yet.').waitFor();
    const older = await signAs(driver, 'Older');
    await buildsNamed(page, ['Older']);
    await signAs(driver, 'Newer');
    const [newer, first] = await buildsNamed(page, ['Newer', 'Older']);
    for (const build of [newer, first]) {
      expect(build.facts).toMatch(/^\w{3} \d{1,2} \w{3}, \d\d:\d\d · 2 Apple actions · \d/);
    }

    await page.click(`[data-show-qr="${first.id}"]`);
    await expect.poll(() => page.locator('#phone-link-panel').innerText()).toContain('Older');
    await expectPhoneLinkServes(driver, await readFile(older), 'Older.signed.shortcut');

    await page.click(`[data-delete-build="${first.id}"]`);
    const question = page.locator('#delete-build-dialog #delete-build-question');
    expect(await question.innerText()).toMatch(
      /^Delete the build “Older” staged \w{3} \d{1,2} \w{3}, \d\d:\d\d\? The file in your Downloads folder stays\.$/,
    );
    expect(await page.evaluate(() => document.activeElement?.id)).toBe('delete-build-keep');
    expect(await backdropFiltered(page)).toEqual([
      { element: 'dialog-backdrop', filter: expect.stringMatching(/^blur\(/) },
    ]);
    await page.click('#delete-build-keep');
    await question.waitFor({ state: 'detached' });
    await buildsNamed(page, ['Newer', 'Older']);

    await page.click(`[data-delete-build="${first.id}"]`);
    await page.click('#delete-build-confirm');
    await buildsNamed(page, ['Newer']);
    expect(await page.locator('#delete-build-dialog').count()).toBe(0);
    // The panel went with its build, and the object with the row.
    expect(await page.locator('#phone-link-panel').count()).toBe(0);
    expect(await rows('select shortcut_name from public.shortcut_builds')).toEqual([
      { shortcut_name: 'Newer' },
    ]);
    const objects = await rows(
      `select name from storage.objects where bucket_id = 'shortcut-builds'`,
    );
    expect(objects.map((object) => object.name)).toEqual([
      (await rows('select storage_path from public.shortcut_builds'))[0].storage_path,
    ]);
    await page.context().close();
  });

  test('the local workspace has no list of builds', async () => {
    const page = await openLocalWorkspace(harness);
    expect(await page.locator('#builds-section').count()).toBe(0);
    await page.context().close();
  });
});
