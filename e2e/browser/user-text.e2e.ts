// Text that looks like markup, in Chromium against the local stand-in: from an
// imported file (its name, the project's name, its fields) and from the
// account's builds, shown as the same text everywhere and never as elements.
import { describe, test } from 'vitest';
import { addBuildRow } from '../support/backend';
import { HOSTILE_TEXTS } from '../support/projects';
import { expectTextShownAsText } from '../support/user-text-checks';
import { openPage, pageDriver, signInWithPassword, usePageAgainstBackend } from './page-harness';

const harness = usePageAgainstBackend();

describe('text that looks like markup', () => {
  test.each(HOSTILE_TEXTS)('shows %s as the same text in every place', async (text) => {
    await addBuildRow(harness.backend, harness.backend.testAccount.email, text);
    const page = await openPage(harness);
    await signInWithPassword(harness, page);
    await expectTextShownAsText(pageDriver(page), text);
    await page.context().close();
  });
});
