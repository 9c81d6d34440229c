// Text that looks like markup in the real window: from a file imported through
// the host's dialog (its name, the project's name, its fields) and from the
// account's builds, shown as the same text everywhere and never as elements.
import { describe, expect, it } from 'vitest';
import { addBuildRow } from '../support/backend';
import { HOSTILE_TEXTS } from '../support/projects';
import { expectTextShownAsText } from '../support/user-text-checks';
import { shown } from '../support/webdriver';
import { signInWithPassword, useWindowOnBackend } from '../support/window-driver';

const app = useWindowOnBackend();

describe('text that looks like markup in the real window', () => {
  it.each(HOSTILE_TEXTS)('shows %s as the same text in every place', async (text) => {
    await addBuildRow(app.backend, app.backend.testAccount.email, text);
    await signInWithPassword(app.session, app.backend.testAccount);
    await expectTextShownAsText(app.driver, text);
    expect(await app.session.title()).toBe('Stepwright');
    await app.driver.click('#workspace-sign-out-button');
    await shown(app.session, '#try-button');
  });
});
