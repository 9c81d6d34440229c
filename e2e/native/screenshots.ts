// Screenshots of every screen, the dialog, the workspace with one action of
// every kind and each kind of notice, in the real window at 600 × 820 and
// 420 × 640, for a person to look at.
//
//   npx tsx e2e/native/screenshots.ts OUTPUT_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { ActionCatalogue } from '../../ui/core';
import { startBuiltBackend } from '../support/backend';
import { NativeHarness } from '../support/native-app';

const SIZES = [
  [600, 820],
  [420, 640],
] as const;

async function main(): Promise<void> {
  const out = process.argv[2] ?? 'test-results/screenshots';
  mkdirSync(out, { recursive: true });
  const backend = await startBuiltBackend();
  const harness = new NativeHarness();
  await harness.start();
  const session = await harness.launch();
  const run = (script: string, ...args: unknown[]) => session.evaluate(script, ...args);
  // Retries while a reload replaces the page under the driver.
  const wait = async (selector: string) => {
    for (let attempt = 0; ; attempt += 1) {
      try {
        return await run(
          `while (!document.querySelector(args[0])) await new Promise((r) => setTimeout(r, 20));
           await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 300)));`,
          selector,
        );
      } catch (error) {
        if (attempt > 50) throw error;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
  };
  try {
    for (const [width, height] of SIZES) {
      await session.setWindowSize(width, height);
      const shot = async (name: string) => {
        writeFileSync(join(out, `${name}-${width}.png`), await session.screenshot());
      };
      await run(`location.reload()`).catch(() => undefined);
      await wait('#try-button');
      await shot('start');
      await run(`document.querySelector('.certification-access').open = true`);
      await shot('start-reviewer');
      await run(
        `document.querySelector('#email').value = 'reader@example.com';
         document.querySelector('#magic-link-form button[type="submit"]').click();`,
      );
      await wait('#email-dialog-close');
      await shot('dialog');
      await run(`document.querySelector('#email-dialog-close').click()`);
      await run(`document.querySelector('#try-button').click()`);
      await wait('#shortcut-form');
      await shot('workspace');
      for (const definition of ActionCatalogue) {
        await run(
          `document.querySelector('#new-action-kind').value = args[0];
           document.querySelector('#add-action-button').click();`,
          definition.kind,
        );
      }
      await run(`window.scrollTo(0, 0)`);
      await shot('workspace-every-kind');
      await run(`document.querySelector('.build-bar [data-build-mode="validate"]').click()`);
      await wait('.notice.error');
      await shot('notice-error');
      // A fresh page: the sample project again.
      await run(`location.reload()`).catch(() => undefined);
      await wait('#password-form');
      await run(
        `document.querySelector('#password-email').value = args[0];
         document.querySelector('#password').value = args[1];
         document.querySelector('#password-form button[type="submit"]').click();`,
        backend.testAccount.email,
        backend.testAccount.password,
      );
      await wait('#save-cloud-button');
      await shot('workspace-signed-in');
      await fetch(`${backend.url}/_local/sign`, {
        method: 'PUT',
        body: JSON.stringify({ mode: 'rejected', status: 503 }),
      });
      await run(`document.querySelector('.build-bar [data-build-mode="sign"]').click()`);
      await wait('.notice.warning, .notice.error');
      await shot('notice-warning');
      await run(`document.querySelector('#workspace-sign-out-button').click()`);
      await wait('#try-button');
      await run(`document.querySelector('.certification-access').open = true;
         document.querySelector('#password-email').value = 'nobody@example.com';
         document.querySelector('#password').value = 'wrong';
         document.querySelector('#password-form button[type="submit"]').click();`);
      await wait('.notice.error');
      await shot('start-refused');
      await fetch(`${backend.url}/_local/sign`, { method: 'PUT', body: '{"mode":"signed"}' });
    }
  } finally {
    await session.close();
    await harness.stop();
    await backend.stop();
  }
}

void main();
