// Chips for action outputs in the real window, with keys from the X keyboard
// and WebKit's own clipboard.
import { test } from 'vitest';
import { expectChipsWork } from '../support/chip-checks';
import { useScreenshotFolder } from '../support/screenshot-folder';
import { shown } from '../support/webdriver';
import { useWindowOnBackend } from '../support/window-driver';

const app = useWindowOnBackend();
const saveScreenshot = useScreenshotFolder();

test('chips in the real window: insert, type around, Delete, Backspace, undo, cut and paste, the number after moves, the label and Enter, the implicit input', async () => {
  await app.driver.click('#try-button');
  await shown(app.session, '#shortcut-form');
  saveScreenshot('window-chips.png', await expectChipsWork(app.driver));
});
