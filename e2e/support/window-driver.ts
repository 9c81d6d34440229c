// The real window driven as a user drives it, through WebKitWebDriver and the
// X display: keys come from the keyboard, files from the host's file dialog.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll } from 'vitest';
import type { TestBackend } from '../../backend/local/test-support';
import { startBuiltBackend } from './backend';
import { NativeHarness, until } from './native-app';
import type { PageDriver } from './page-driver';
import { shown, type Session } from './webdriver';
import { chooseFile, MAIN_WINDOW_TITLE, pressKey, topLevelWindows } from './x11';

/** Playwright's key names ("Shift+F8", "Control+z", "Backspace") as xdotool's ("shift+F8", "ctrl+z", "BackSpace"). */
function xdotoolKey(key: string): string {
  return key
    .replace(/(Shift|Alt)\+/g, (modifier) => modifier.toLowerCase())
    .replace(/Control\+/g, 'ctrl+')
    .replace(/Arrow(Up|Down|Left|Right)$/, '$1')
    .replace(/Backspace$/, 'BackSpace')
    .replace(/Enter$/, 'Return');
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

/** The window of a test file, on the local backend: its parts once started. */
export interface WindowOnBackend {
  harness: NativeHarness;
  backend: TestBackend;
  session: Session;
  driver: WindowDriver;
}

/** Starts the local backend and the application before a file's tests, and stops both after. */
export function useWindowOnBackend(): WindowOnBackend {
  const app = { harness: new NativeHarness() } as WindowOnBackend;
  beforeAll(async () => {
    app.backend = await startBuiltBackend();
    await app.harness.start();
    app.session = await app.harness.launch();
    app.driver = await windowDriver(app.harness, app.session);
  });
  afterAll(async () => {
    await app.session?.close();
    await app.harness.stop();
    await app.backend?.stop();
  });
  return app;
}
