// For a test file that drives the built page in Chromium against the local
// backend: starts the three before its tests and stops them after; opens
// pages on it and drives them.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import type { TestBackend } from '../../backend/local/test-support';
import { startBuiltBackend } from '../support/backend';
import type { PageDriver } from '../support/page-driver';
import { launchChromium, type ChromiumSession } from './chromium';
import { serveDist, type DistServer } from './serve-dist';

export interface PageHarness {
  backend: TestBackend;
  server: DistServer;
  chromium: ChromiumSession;
}

export function usePageAgainstBackend(): PageHarness {
  const harness = {} as PageHarness;
  beforeAll(async () => {
    harness.backend = await startBuiltBackend();
    harness.server = await serveDist();
    harness.chromium = await launchChromium();
  });
  afterAll(async () => {
    await harness.chromium?.close();
    await harness.server?.close();
    await harness.backend?.stop();
  });
  return harness;
}

export interface PageOptions {
  width?: number;
  height?: number;
  /** Runs in the page before any of its own scripts. */
  setUp?: (page: Page) => Promise<void>;
}

/** A fresh page (with its own storage) on the start screen; a page error fails the test. */
export async function openPage(harness: PageHarness, options: PageOptions = {}): Promise<Page> {
  const { width = 900, height = 900 } = options;
  const context = await harness.chromium.browser.newContext({
    viewport: { width, height },
    acceptDownloads: true,
  });
  const page = await context.newPage();
  page.on('pageerror', (error) => {
    throw error;
  });
  await options.setUp?.(page);
  await page.goto(harness.server.origin);
  await page.locator('#try-button').waitFor();
  return page;
}

export async function openLocalWorkspace(
  harness: PageHarness,
  options: PageOptions = {},
): Promise<Page> {
  const page = await openPage(harness, options);
  await page.click('#try-button');
  await page.locator('#shortcut-form').waitFor();
  return page;
}

/** From the start screen, through the reviewers' password form, into the workspace. */
export async function signInWithPassword(harness: PageHarness, page: Page): Promise<void> {
  await page.click('.certification-access summary');
  await page.fill('#password-email', harness.backend.testAccount.email);
  await page.fill('#password', harness.backend.testAccount.password);
  await page.click('#password-form button[type="submit"]');
  await page.locator('#save-cloud-button').waitFor();
}

/** The classes of every element the engine draws with a backdrop filter, and the filter. */
export function backdropFiltered(page: Page): Promise<{ element: string; filter: string }[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll('*')]
      .map((element) => ({
        element: element.className.toString(),
        filter: getComputedStyle(element).backdropFilter,
      }))
      .filter(({ filter }) => filter !== 'none'),
  );
}

/** The page driven as a user drives it, for the checks shared with the real window. */
export function pageDriver(page: Page): PageDriver {
  return {
    run: (body, ...args) => page.evaluate(`(async (args) => { ${body} })(${JSON.stringify(args)})`),
    click: (selector) => page.click(selector),
    type: (selector, text) => page.fill(selector, text),
    press: (key) => page.keyboard.press(key),
    async importProject(fileName, text) {
      const [chooser] = await Promise.all([
        page.waitForEvent('filechooser'),
        page.click('#import-project-button'),
      ]);
      await chooser.setFiles({
        name: fileName,
        mimeType: 'application/json',
        buffer: Buffer.from(text),
      });
    },
    async screenshot(selector) {
      await page
        .locator(selector)
        .evaluate((element) => element.scrollIntoView({ block: 'center' }));
      return new Uint8Array(await page.screenshot());
    },
  };
}
