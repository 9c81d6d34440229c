// A failed build's findings on their fields, in Chromium: marked, announced as
// invalid with their sentences, kept live by edits, reached by the notice's
// button and by F8; the notice of many findings in a 420 px window; the
// notice's buttons keep the notice and take the focus where the user chose.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import {
  followFindings,
  growingNotice,
  narrowFindingsNotice,
  validateWithFindings,
} from '../support/problem-mark-checks';
import { BROKEN_MARKS } from '../support/projects';
import { useScreenshotFolder } from '../support/screenshot-folder';
import { openLocalWorkspace, pageDriver, usePageAgainstBackend } from './page-harness';

const harness = usePageAgainstBackend();
const saveScreenshot = useScreenshotFolder();

/** What the engine tells a screen reader of every field it holds invalid. */
async function announcedInvalid(page: Page): Promise<{ name?: string; description?: string }[]> {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes
    .filter((node) =>
      node.properties?.some(
        (property) => property.name === 'invalid' && property.value.value === 'true',
      ),
    )
    .map((node) => ({ name: node.name?.value, description: node.description?.value }));
}

describe('the findings of a failed build on their fields', () => {
  test('are marked and announced, follow edits, are reached by the button and F8, and go with a clean build', async () => {
    const page = await openLocalWorkspace(harness);
    const driver = pageDriver(page);
    await validateWithFindings(driver);
    expect(await announcedInvalid(page)).toEqual(
      ['Text', 'URL', 'Prompt', 'Save answer as'].map((name, index) => ({
        name,
        description: BROKEN_MARKS[index].says,
      })),
    );
    await followFindings(driver);
    expect(await announcedInvalid(page)).toEqual([]);
    await page.context().close();
  });

  test('show five lines and a button for the rest in a 420 px window', async () => {
    const page = await openLocalWorkspace(harness, { width: 420, height: 640 });
    const shot = await narrowFindingsNotice(pageDriver(page));
    console.log(`Screenshot: ${saveScreenshot('findings-notice-420.png', shot)}`);
    await page.context().close();
  });

  test('keep the notice one alert as it grows, the focus on what the user chose', async () => {
    const page = await openLocalWorkspace(harness);
    await growingNotice(pageDriver(page));
    await page.context().close();
  });
});
