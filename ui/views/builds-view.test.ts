// @vitest-environment happy-dom
// The iPhone panel after a staging, and "Your builds" with its delete dialog,
// as the page draws them.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeCloud } from '../testing/fake-cloud';
import { installFakeBridge, removeFakeBridge } from '../testing/fake-bridge';
import type { TestPage } from '../testing/start-test-page';
import { action, startWorkspace } from '../testing/workspace-page';

afterEach(() => {
  removeFakeBridge();
  vi.restoreAllMocks();
});

const names = (page: TestPage) =>
  [...page.root.querySelectorAll('.build-item strong')].map((name) => name.textContent);

describe('the iPhone panel', () => {
  it('follows a staging with the QR code, the link and until when it works', async () => {
    installFakeBridge({
      commands: {
        sign_and_stage_shortcut: () => ({
          path: '/home/a/Downloads/Hi.signed.shortcut',
          bytes: [1, 2],
        }),
      },
    });
    const page = await startWorkspace({ actions: [action('t', 'text', { text: 'Hi' })] });
    expect(page.root.querySelector('#phone-link-panel')).toBeNull();
    await page.click('.build-bar [data-build-mode="sign"]');
    const panel = page.root.querySelector('#phone-link-panel')!;
    const link = panel.querySelector<HTMLAnchorElement>('#phone-link-url')!;
    expect(link.textContent).toBe(link.getAttribute('href'));
    expect(link.textContent).toMatch(/^https:\/\/cloud\.test\/storage\/v1\/object\/sign\//);
    const qr = panel.querySelector('svg#phone-link-qr')!;
    expect(Number(qr.getAttribute('width'))).toBeGreaterThanOrEqual(200);
    expect(qr.querySelector('path')!.getAttribute('d')).toMatch(/^M\d/);
    expect(panel.textContent).toMatch(/Works until \w{3} \d{1,2} \w{3}, \d\d:\d\d\./);
    expect(names(page)).toHaveLength(1);
  });
});

describe('Your builds', () => {
  it('lists the builds newest first and deletes one after the question, which Keep dismisses', async () => {
    const cloud = new FakeCloud();
    cloud.addBuild({ id: 'b1', shortcut_name: 'Older' });
    cloud.addBuild({ id: 'b2', shortcut_name: 'Newer' });
    const page = await startWorkspace({ cloud });
    expect(names(page)).toEqual(['Newer', 'Older']);

    await page.click('[data-delete-build="b1"]');
    const dialog = () => page.root.querySelector('#delete-build-dialog');
    expect(dialog()?.textContent).toContain('Delete the build “Older” staged ');
    expect(document.activeElement?.id).toBe('delete-build-keep');
    await page.click('#delete-build-keep');
    expect(dialog()).toBeNull();
    expect(names(page)).toEqual(['Newer', 'Older']);

    await page.click('[data-delete-build="b1"]');
    await page.click('#delete-build-confirm');
    expect(names(page)).toEqual(['Newer']);
    expect(cloud.builds.map((row) => row.id)).toEqual(['b2']);
  });

  it('says so when there is none, and is absent from the local workspace', async () => {
    const signedIn = await startWorkspace();
    expect(signedIn.root.querySelector('#builds-section')?.textContent).toContain(
      'No builds staged yet.',
    );
    const local = await startWorkspace({ local: true });
    expect(local.root.querySelector('#builds-section')).toBeNull();
  });
});
