// Text that looks like markup in the real window: from a file imported through
// the host's dialog (its name, the project's name, its fields) and from the
// account's builds, shown as the same text everywhere and never as elements.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { TestBackend } from '../../backend/local/test-support';
import { addBuildRow, startBuiltBackend } from '../support/backend';
import { NativeHarness } from '../support/native-app';
import { HOSTILE_TEXTS } from '../support/projects';
import { expectTextShownAsText } from '../support/user-text-checks';
import { shown, type Session } from '../support/webdriver';
import { signInWithPassword, windowDriver, type WindowDriver } from '../support/window-driver';

const harness = new NativeHarness();
let backend: TestBackend;
let session: Session;
let driver: WindowDriver;

beforeAll(async () => {
  backend = await startBuiltBackend();
  await harness.start();
  session = await harness.launch();
  driver = await windowDriver(harness, session);
});

afterAll(async () => {
  await session?.close();
  await harness.stop();
  await backend?.stop();
});

describe('text that looks like markup in the real window', () => {
  it.each(HOSTILE_TEXTS)('shows %s as the same text in every place', async (text) => {
    await addBuildRow(backend, backend.testAccount.email, text);
    await signInWithPassword(session, backend.testAccount);
    await expectTextShownAsText(driver, text);
    expect(await session.title()).toBe('Stepwright');
    await driver.click('#workspace-sign-out-button');
    await shown(session, '#try-button');
  });
});
