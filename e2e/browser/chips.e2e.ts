// Chips for action outputs in Chromium, with real keys and the clipboard.
import { test } from 'vitest';
import { expectChipsWork } from '../support/chip-checks';
import { useScreenshotFolder } from '../support/screenshot-folder';
import { openLocalWorkspace, pageDriver, usePageAgainstBackend } from './page-harness';

const harness = usePageAgainstBackend();
const saveScreenshot = useScreenshotFolder();

test('chips in Chromium: insert, type around, Delete, Backspace, undo, cut and paste, the number after moves, the label and Enter, the implicit input', async () => {
  const page = await openLocalWorkspace(harness);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  saveScreenshot('chromium-chips.png', await expectChipsWork(pageDriver(page)));
});
