// Commands and facilities called from the page through the real bridge.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { callHost } from '../support/host-api';
import { distDir, until, useLaunchedApp } from '../support/native-app';
import { PageError } from '../support/webdriver';
import { pressEscape, topLevelWindows } from '../support/x11';

const SHORTCUT_XML = `<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>WFWorkflowActions</key><array><dict>
<key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.comment</string>
</dict></array></dict></plist>
`;

async function rejection(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (error) {
    if (error instanceof PageError) return error.value;
    throw error;
  }
  throw new Error('The call succeeded.');
}

describe('the command bridge', () => {
  const app = useLaunchedApp();
  const { harness } = app;

  it('saves an unsigned shortcut into Downloads and answers its path', async () => {
    const answer = await callHost(app.session(), 'invokeCommand', 'save_unsigned_shortcut', {
      request: { name: 'Morning Routine', xml: SHORTCUT_XML },
    });
    const path = join(harness.profile.downloads, 'Morning Routine.unsigned.shortcut');
    expect(answer).toEqual({ path });
    expect(readFileSync(path, 'utf8')).toBe(SHORTCUT_XML);
    // Read back as the bytes import opens.
    expect(await callHost(app.session(), 'invokeCommand', 'read_file_bytes', { path })).toBe(
      Buffer.from(SHORTCUT_XML).toString('base64'),
    );
  });

  it.each([
    [
      'a missing argument',
      'save_unsigned_shortcut',
      {},
      'invalid args `request` for command `save_unsigned_shortcut`: command save_unsigned_shortcut missing required key request',
    ],
    [
      'a name the checks refuse',
      'save_unsigned_shortcut',
      { request: { name: 'a/b', xml: SHORTCUT_XML } },
      'The shortcut name contains characters Windows does not allow.',
    ],
  ])(
    'rejects with the command’s own sentence for %s, writing nothing',
    async (_, name, args, error) => {
      const before = readdirSync(harness.profile.downloads);
      expect(await rejection(callHost(app.session(), 'invokeCommand', name, args))).toBe(error);
      expect(readdirSync(harness.profile.downloads)).toEqual(before);
    },
  );

  it('refuses a command name that differs only in letter case', async () => {
    const error = await rejection(
      callHost(app.session(), 'invokeCommand', 'Save_Unsigned_Shortcut', {
        request: { name: 'Cased', xml: SHORTCUT_XML },
      }),
    );
    expect(error).toEqual(expect.stringContaining('Save_Unsigned_Shortcut'));
    expect(existsSync(join(harness.profile.downloads, 'Cased.unsigned.shortcut'))).toBe(false);
  });

  it.each(['file:///etc/passwd', 'javascript:alert(1)', 'stepwright://auth?code=1', 'not a url'])(
    'refuses to open %s',
    async (url) => {
      expect(await rejection(callHost(app.session(), 'openExternalUrl', url))).toBe(
        'Only http, https, mailto and tel addresses can be opened.',
      );
    },
  );

  it('shows the open-file dialog over the window and answers no value when it is cancelled', async () => {
    await app.session().execute(
      `window.dialogAnswer = 'pending';
       window.__FLOWKILN_BRIDGE__
         .request({ kind: 'open-file-dialog',
                    options: { title: 'Open project', filters: [{ name: 'Projects', extensions: ['json'] }] } })
         .then((value) => { window.dialogAnswer = value === undefined ? 'no value' : value; },
               (error) => { window.dialogAnswer = 'rejected: ' + error; });`,
    );
    const dialog = await until(
      () => topLevelWindows(harness.display).find((w) => w.title === 'Open project'),
      'the dialog',
    );
    pressEscape(harness.display, dialog.id);
    expect(
      await until(async () => {
        const answer = await app.session().execute<string>('return window.dialogAnswer');
        return answer === 'pending' ? undefined : answer;
      }, 'the answer'),
    ).toBe('no value');
  });

  it('subscribes to host events and unsubscribes, with nothing raised meanwhile', async () => {
    const received = await app.session().evaluate<unknown[]>(
      `const [chunks] = args;
       const core = await import(chunks.find((c) => c.includes('/core-')));
       const seen = [];
       const stop = await core.listenHostEvent('new-deep-link', (p) => seen.push(p));
       await new Promise((r) => setTimeout(r, 100));
       stop();
       return seen;`,
      readdirSync(join(distDir(), 'assets')).map((n) => `/assets/${n}`),
    );
    expect(received).toEqual([]);
  });
});
