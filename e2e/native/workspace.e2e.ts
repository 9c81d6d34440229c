// The workspace in the real window against the local backend, driven as a
// user drives it: files land in the temporary HOME's Downloads.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { readXmlPlist } from '../../ui/core/plist/read';
import { plistEqual } from '../../ui/core/plist/values';
import { nextNotice as nextNoticeOf } from '../support/page-driver';
import { expectPhoneLinkServes } from '../support/phone-link-checks';
import { shown } from '../support/webdriver';
import { signInWithPassword, useWindowOnBackend } from '../support/window-driver';

const app = useWindowOnBackend();

beforeAll(async () => {
  await shown(app.session, '#try-button');
});

const click = (selector: string) => app.driver.click(selector);
const typeInto = (selector: string, text: string) => app.driver.type(selector, text);
const nextNotice = (act: () => Promise<void>) => nextNoticeOf(app.driver, act);

const downloads = () => app.harness.profile.downloads;

describe('the workspace in the real window', () => {
  it('validates into Downloads', async () => {
    await click('#try-button');
    await typeInto('#shortcut-name', 'Morning Brief');
    const notice = await nextNotice(() => click('.build-bar [data-build-mode="validate"]'));
    const path = join(downloads(), 'Morning Brief.unsigned.shortcut');
    expect(notice).toEqual({
      kind: 'success',
      text: `Validated 2 Apple actions. Unsigned build saved to ${path}.`,
    });
    expect(readFileSync(path, 'utf8')).toMatch(/^<\?xml/);
  });

  it('exports the project and imports it back through the file dialog', async () => {
    await typeInto('#shortcut-name', 'Round Trip');
    const exported = await nextNotice(() => click('#export-project-button'));
    const path = join(downloads(), 'Round Trip.stepwright.json');
    expect(exported.text).toBe(`Project exported to ${path}.`);
    expect(JSON.parse(readFileSync(path, 'utf8'))).toMatchObject({ name: 'Round Trip' });

    await typeInto('#shortcut-name', 'Changed meanwhile');
    const imported = await nextNotice(() => app.driver.importFile(path));
    expect(imported.text).toBe('Imported “Round Trip” with 2 actions.');
    expect(await app.session.execute('return document.querySelector("#shortcut-name").value')).toBe(
      'Round Trip',
    );
  });

  it('opens the shortcut Validate wrote through the file dialog, to the same project', async () => {
    const path = join(downloads(), 'Morning Brief.unsigned.shortcut');
    const written = readFileSync(path, 'utf8');
    await typeInto('#shortcut-name', 'Changed meanwhile');
    const imported = await nextNotice(() => app.driver.importFile(path));
    expect(imported).toEqual({ kind: 'success', text: 'Imported “Morning Brief” with 2 actions.' });

    // Built again, the opened project gives the same property list, UUIDs included.
    const validated = await nextNotice(() => click('.build-bar [data-build-mode="validate"]'));
    expect(validated.text).toBe(`Validated 2 Apple actions. Unsigned build saved to ${path}.`);
    const rewritten = readFileSync(path, 'utf8');
    expect(plistEqual(readXmlPlist(rewritten), readXmlPlist(written))).toBe(true);
  });

  it('opens the same shortcut dropped onto the window', async () => {
    const path = join(downloads(), 'Morning Brief.unsigned.shortcut');
    await typeInto('#shortcut-name', 'Changed meanwhile');
    const dropped = await nextNotice(async () => {
      // The page's own drop, as the engine delivers it: a DataTransfer holding the file.
      await app.session.execute(
        `const files = new DataTransfer();
         files.items.add(new File([arguments[0]], arguments[1]));
         for (const type of ['dragenter', 'dragover', 'drop']) {
           document.body.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: files }));
         }`,
        readFileSync(path, 'utf8'),
        'Morning Brief.unsigned.shortcut',
      );
    });
    expect(dropped).toEqual({ kind: 'success', text: 'Imported “Morning Brief” with 2 actions.' });
    expect(await app.session.execute('return document.querySelector(".drop-hint")')).toBeNull();
  });

  it('signs and stages after a password sign-in, and saves the unsigned file when signing is down', async () => {
    await click('#workspace-sign-out-button');
    await signInWithPassword(app.session, app.backend.testAccount);
    await typeInto('#shortcut-name', 'Signed One');

    const signed = await nextNotice(() => click('.build-bar [data-build-mode="sign"]'));
    const path = join(downloads(), 'Signed One.signed.shortcut');
    expect(signed).toEqual({
      kind: 'success',
      text: `Validated 2 Apple actions, signed successfully, and staged for iPhone and at ${path}.`,
    });
    expect(readFileSync(path).subarray(0, 4).toString()).toBe('AEA1');
    await expectPhoneLinkServes(app.driver, readFileSync(path), 'Signed One.signed.shortcut');
    const builds = (
      await app.backend.db.query<{
        storage_path: string;
        shortcut_name: string;
        action_count: number;
      }>('select storage_path, shortcut_name, action_count from public.shortcut_builds')
    ).rows;
    expect(builds).toHaveLength(1);
    expect(builds[0]).toMatchObject({ shortcut_name: 'Signed One', action_count: 2 });
    const objects = (
      await app.backend.db.query<{ name: string }>(
        `select name from storage.objects where bucket_id = 'shortcut-builds'`,
      )
    ).rows;
    expect(objects.map((o) => o.name)).toEqual([builds[0].storage_path]);

    await fetch(`${app.backend.url}/_local/sign`, {
      method: 'PUT',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ mode: 'rejected', status: 503 }),
    });
    await typeInto('#shortcut-name', 'Offline One');
    const warning = await nextNotice(() => click('.build-bar [data-build-mode="sign"]'));
    const unsigned = join(downloads(), 'Offline One.unsigned.shortcut');
    expect(warning.kind).toBe('warning');
    expect(warning.text).toBe(
      `The community signing service is offline, so this Shortcut could not be staged for iPhone yet. Your validated unsigned Shortcut was saved to ${unsigned}. You can keep editing, export the project, or retry signing later.`,
    );
    expect(existsSync(unsigned)).toBe(true);
    expect(existsSync(join(downloads(), 'Offline One.signed.shortcut'))).toBe(false);
  });
});
