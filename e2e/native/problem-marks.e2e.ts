// A failed build's findings on their fields in the real window: marked, live
// under edits, reached by the notice's button and by F8 from the keyboard;
// the notice of many findings in a 420 px window, kept one alert as it grows.
import { beforeAll, describe, it } from 'vitest';
import {
  followFindings,
  growingNotice,
  narrowFindingsNotice,
  validateWithFindings,
} from '../support/problem-mark-checks';
import { useScreenshotFolder } from '../support/screenshot-folder';
import { shown } from '../support/webdriver';
import { useWindowOnBackend } from '../support/window-driver';

const app = useWindowOnBackend();
const saveScreenshot = useScreenshotFolder();

beforeAll(async () => {
  await app.driver.click('#try-button');
  await shown(app.session, '#shortcut-form');
});

describe('the findings of a failed build in the real window', () => {
  it('are marked, follow edits, are reached by the button and F8, and go with a clean build', async () => {
    await validateWithFindings(app.driver);
    await followFindings(app.driver);
  });

  it('show five lines and a button for the rest in a 420 px window', async () => {
    await app.session.setWindowSize(420, 640);
    const shot = await narrowFindingsNotice(app.driver);
    console.log(`Screenshot: ${saveScreenshot('findings-notice-420.png', shot)}`);
  });

  it('keep the notice one alert as it grows, the focus on what the user chose', async () => {
    await growingNotice(app.driver);
  });
});
