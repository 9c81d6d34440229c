// A failed build's findings on their fields in the real window: marked, live
// under edits, reached by the notice's button and by F8 from the keyboard;
// the notice of many findings in a 420 px window.
import { afterAll, beforeAll, describe, it } from 'vitest';
import type { TestBackend } from '../../backend/local/test-support';
import { startBuiltBackend } from '../support/backend';
import { NativeHarness } from '../support/native-app';
import {
  followFindings,
  narrowFindingsNotice,
  validateWithFindings,
} from '../support/problem-mark-checks';
import { useScreenshotFolder } from '../support/screenshot-folder';
import { shown, type Session } from '../support/webdriver';
import { windowDriver, type WindowDriver } from '../support/window-driver';

const harness = new NativeHarness();
const saveScreenshot = useScreenshotFolder();
let backend: TestBackend;
let session: Session;
let driver: WindowDriver;

beforeAll(async () => {
  backend = await startBuiltBackend();
  await harness.start();
  session = await harness.launch();
  driver = await windowDriver(harness, session);
  await driver.click('#try-button');
  await shown(session, '#shortcut-form');
});

afterAll(async () => {
  await session?.close();
  await harness.stop();
  await backend?.stop();
});

describe('the findings of a failed build in the real window', () => {
  it('are marked, follow edits, are reached by the button and F8, and go with a clean build', async () => {
    await validateWithFindings(driver);
    await followFindings(driver);
  });

  it('show five lines and a button for the rest in a 420 px window', async () => {
    await session.setWindowSize(420, 640);
    const shot = await narrowFindingsNotice(driver);
    console.log(`Screenshot: ${saveScreenshot('findings-notice-420.png', shot)}`);
  });
});
