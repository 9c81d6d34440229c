// Sign-in in the real window against the local backend: the mailed link
// handed to the running window by a second start, also while the local
// workspace is open, the link as the start argument of a new process, and the
// session kept across a restart.
import { spawn } from 'node:child_process';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { TestBackend } from '../../backend/local/test-support';
import { mailedLink, startBuiltBackend } from '../support/backend';
import { appBinary, NativeHarness } from '../support/native-app';
import { shown, type Session } from '../support/webdriver';

const harness = new NativeHarness();
let backend: TestBackend;

beforeAll(async () => {
  backend = await startBuiltBackend();
  await harness.start();
});

afterAll(async () => {
  await harness.stop();
  await backend?.stop();
});

/** Requests a link in the window and answers the deep link the mail leads to. */
async function requestLink(session: Session, email: string): Promise<string> {
  await shown(session, '#magic-link-form');
  await session.execute(
    `document.querySelector('#email').value = arguments[0];
     document.querySelector('#magic-link-form button[type="submit"]').click();`,
    email,
  );
  await shown(session, '#email-dialog-close');
  const verify = await fetch(await mailedLink(backend, email), { redirect: 'manual' });
  const target = verify.headers.get('location') ?? '';
  expect(target).toMatch(/^stepwright:\/\/auth\?code=/);
  return target;
}

/** Starts the application again beside `running`, on its session bus, with the link. */
function runSecondStart(running: Session, link: string): Promise<number | null> {
  const child = spawn(appBinary(), [link], {
    stdio: 'ignore',
    env: harness.environmentOf(running),
  });
  // A second start that does not hand over and exit would run a window of its own.
  const timer = setTimeout(() => child.kill('SIGKILL'), 20000);
  return new Promise((resolve) =>
    child.once('exit', (code) => {
      clearTimeout(timer);
      resolve(code);
    }),
  );
}

describe('sign-in through the mailed link', () => {
  it('hands the link of a second start to the running window, which opens the workspace', async () => {
    const first = await harness.launch();
    try {
      const link = await requestLink(first, 'running@example.com');
      expect(await runSecondStart(first, link)).toBe(0);
      await shown(first, '#workspace-sign-out-button');
      await first.execute(`document.querySelector('#workspace-sign-out-button').click()`);
      await shown(first, '#try-button');
    } finally {
      await first.close();
    }
  });

  it('turns the local workspace, open when the link arrives, into the signed-in one, whose "Sign out" signs out', async () => {
    const first = await harness.launch();
    try {
      const link = await requestLink(first, 'local-running@example.com');
      await first.execute(`document.querySelector('#email-dialog-close').click()`);
      await first.execute(`document.querySelector('#try-button').click()`);
      await shown(first, '.local-workspace-notice');
      expect(await runSecondStart(first, link)).toBe(0);
      await shown(first, '#save-cloud-button');
      expect(
        await first.execute(
          `return {
             wayOut: document.querySelector('#workspace-sign-out-button').textContent,
             localNotice: document.querySelector('.local-workspace-notice') !== null,
             builds: document.querySelector('#builds-title')?.textContent ?? null,
           };`,
        ),
      ).toEqual({ wayOut: 'Sign out', localNotice: false, builds: 'Your builds' });
      await first.execute(`document.querySelector('#workspace-sign-out-button').click()`);
      await shown(first, '#try-button');
      expect(await first.execute(`return localStorage.getItem('quillmoor-auth-v1')`)).toBeNull();
    } finally {
      await first.close();
    }
  });

  it('completes the sign-in during start-up when started with the link, and comes back after a restart', async () => {
    const requesting = await harness.launch();
    const link = await requestLink(requesting, 'starting@example.com');
    await requesting.close();

    const started = await harness.launch([link]);
    try {
      await shown(started, '#workspace-sign-out-button');
    } finally {
      await started.close();
    }
    const restarted = await harness.launch();
    try {
      await shown(restarted, '#workspace-sign-out-button');
      expect(await restarted.execute('return document.querySelector("#try-button")')).toBeNull();
    } finally {
      await restarted.close();
    }
  });
});
