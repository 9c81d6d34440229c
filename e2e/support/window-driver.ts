// The real window driven as a user drives it, through WebKitWebDriver and the
// X display: keys come from the keyboard, files from the host's file dialog.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { until, type NativeHarness } from './native-app';
import type { PageDriver } from './page-driver';
import { shown, type Session } from './webdriver';
import { chooseFile, MAIN_WINDOW_TITLE, pressKey, topLevelWindows } from './x11';

/** Playwright's key names ("Shift+F8") as xdotool's ("shift+F8"). */
function xdotoolKey(key: string): string {
  return key.replace(/(Shift|Control|Alt)\+/g, (modifier) => modifier.toLowerCase());
}

export interface WindowDriver extends PageDriver {
  /** Imports the file at `path` through Import and the host's file dialog. */
  importFile(path: string): Promise<void>;
}

export async function windowDriver(
  harness: NativeHarness,
  session: Session,
): Promise<WindowDriver> {
  const window = await until(
    () => topLevelWindows(harness.display).find((found) => found.title === MAIN_WINDOW_TITLE),
    'the application window',
  );
  const imports = join(harness.profile.home, 'imports');
  mkdirSync(imports, { recursive: true });
  const run = <T>(body: string, ...args: unknown[]) => session.evaluate<T>(body, ...args);
  const click = async (selector: string) => {
    await shown(session, selector);
    await session.execute(`document.querySelector(arguments[0]).click()`, selector);
  };
  const importFile = async (path: string) => {
    await click('#import-project-button');
    const dialog = await until(
      () =>
        topLevelWindows(harness.display).find(
          (found) => found.title === 'Import Stepwright project',
        ),
      'the file dialog',
    );
    chooseFile(harness.display, dialog.id, path);
  };
  return {
    run,
    click,
    async type(selector, text) {
      await session.execute(
        `const field = document.querySelector(arguments[0]);
         field.focus();
         field.value = arguments[1];
         field.dispatchEvent(new Event('input', { bubbles: true }));`,
        selector,
        text,
      );
    },
    async press(key) {
      pressKey(harness.display, window.id, xdotoolKey(key));
    },
    importFile,
    async importProject(fileName, text) {
      const path = join(imports, fileName);
      writeFileSync(path, text);
      await importFile(path);
    },
    // Not the driver's element screenshot: here it shows stale or black pixels.
    async screenshot(selector) {
      await session.evaluate(
        `document.querySelector(args[0]).scrollIntoView({ block: 'center' });
         await new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted)));`,
        selector,
      );
      return new Uint8Array(await session.screenshot());
    },
  };
}

/** From the start screen, through the reviewers' password form, into the workspace. */
export async function signInWithPassword(
  session: Session,
  account: { email: string; password: string },
): Promise<void> {
  await shown(session, '#password-form');
  await session.execute(
    `document.querySelector('#password-email').value = arguments[0];
     document.querySelector('#password').value = arguments[1];
     document.querySelector('#password-form button[type="submit"]').click();`,
    account.email,
    account.password,
  );
  await shown(session, '#save-cloud-button');
}
