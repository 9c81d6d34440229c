// @vitest-environment happy-dom
// "Your builds" and the iPhone panel through the page's operations, against
// the fake cloud: loading, "Show more", delete after the question, links and
// the clipboard, and failures that leave the list as it was.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeSession, FakeCloud, settle } from '../../testing/fake-cloud';
import { notices, startWorkspace, type WorkspaceSetup } from '../../testing/workspace-page';
import {
  askToDeleteBuild,
  confirmDeleteBuild,
  keepBuild,
  showMoreBuilds,
  visibleBuildList,
} from './build-list';
import { copyPhoneLink, showBuildQrCode, visiblePhoneLink } from './phone-link';

afterEach(() => vi.restoreAllMocks());

/** A page whose account has `count` builds, "Build 1" the oldest. */
async function pageWithBuilds(count: number, setup: WorkspaceSetup = {}) {
  const cloud = setup.cloud ?? new FakeCloud();
  for (let i = 1; i <= count; i += 1) {
    cloud.addBuild({ id: `b${i}`, shortcut_name: `Build ${i}`, size_bytes: i * 100 });
  }
  return startWorkspace({ ...setup, cloud });
}

const shownNames = (page: Awaited<ReturnType<typeof pageWithBuilds>>) =>
  visibleBuildList(page.app.page)?.items.map((build) => build.name);

describe('the list', () => {
  it('loads on entering the workspace, newest first, 20 at a time with more after', async () => {
    const page = await pageWithBuilds(23);
    const list = visibleBuildList(page.app.page)!;
    expect(list).toMatchObject({ loaded: true, loading: false, hasMore: true });
    expect(list.items).toHaveLength(20);
    expect(list.items[0]).toEqual({
      id: 'b23',
      name: 'Build 23',
      createdAt: page.cloud.builds[22].created_at,
      actionCount: 3,
      sizeBytes: 2300,
      storagePath: 'user-1/b23/Build 23.signed.shortcut',
    });

    // One build staged meanwhile moves the window: nothing is shown twice.
    page.cloud.addBuild({ id: 'b24', shortcut_name: 'Build 24' });
    await showMoreBuilds(page.app);
    expect(shownNames(page)).toEqual(Array.from({ length: 23 }, (_, i) => `Build ${23 - i}`));
    expect(visibleBuildList(page.app.page)!.hasMore).toBe(false);
    expect(page.cloud.calls.filter((call) => call.startsWith('list'))).toEqual([
      'list 0-20',
      'list 20-40',
    ]);
  });

  it('is empty, loaded, for an account without builds, and absent in the local workspace', async () => {
    const page = await pageWithBuilds(0);
    expect(visibleBuildList(page.app.page)).toMatchObject({
      items: [],
      loaded: true,
      hasMore: false,
    });

    const local = await pageWithBuilds(2, { local: true });
    expect(visibleBuildList(local.app.page)).toBeUndefined();
    expect(local.cloud.calls.filter((call) => call.startsWith('list'))).toEqual([]);
  });

  it('keeps its items and shows the backend’s sentence when “Show more” fails', async () => {
    const page = await pageWithBuilds(21);
    page.cloud.listError = { message: 'JWT expired' };
    await showMoreBuilds(page.app);
    expect(shownNames(page)).toHaveLength(20);
    expect(visibleBuildList(page.app.page)).toMatchObject({ hasMore: true, loading: false });
    expect(notices(page)).toEqual([{ kind: 'error', text: 'JWT expired' }]);
  });

  it('shows another account none of the first account’s builds or link', async () => {
    const page = await pageWithBuilds(2);
    await showBuildQrCode(page.app, 'b2');
    expect(visiblePhoneLink(page.app.page)).toBeDefined();

    // The new account's list cannot load: the first account's must still not show.
    page.cloud.listError = { message: 'JWT expired' };
    page.cloud.signIn(fakeSession('user-2'));
    await settle();
    expect(visibleBuildList(page.app.page)).toMatchObject({
      userId: 'user-2',
      items: [],
      loaded: false,
    });
    expect(visiblePhoneLink(page.app.page)).toBeUndefined();
    expect(notices(page)).toEqual([{ kind: 'error', text: 'JWT expired' }]);
  });
});

describe('deleting a build', () => {
  it('asks first; “Keep” leaves everything as it was', async () => {
    const page = await pageWithBuilds(2);
    // Staged at 14:05 on 17 Dec 2026, local time (the fake's first build).
    askToDeleteBuild(page.app, 'b1', new Date(2026, 11, 20));
    expect(page.app.page.buildList.pendingDelete?.question).toBe(
      'Delete the build “Build 1” staged Thu 17 Dec, 14:05? The file in your Downloads folder stays.',
    );
    keepBuild(page.app);
    expect(page.app.page.buildList.pendingDelete).toBeUndefined();
    expect(page.cloud.calls.filter((call) => /^(remove|delete)/.test(call))).toEqual([]);
    expect(shownNames(page)).toEqual(['Build 2', 'Build 1']);
  });

  it('removes the object, then the row, closes the panel of that build and lists again', async () => {
    const page = await pageWithBuilds(2);
    await showBuildQrCode(page.app, 'b1');
    askToDeleteBuild(page.app, 'b1');
    await confirmDeleteBuild(page.app);
    expect(page.cloud.calls.filter((call) => /^(remove|delete|list)/.test(call))).toEqual([
      'list 0-20',
      'remove user-1/b1/Build 1.signed.shortcut',
      'delete shortcut_builds b1',
      'list 0-20',
    ]);
    expect(shownNames(page)).toEqual(['Build 2']);
    expect(page.app.page.phoneLink).toBeUndefined();
    expect(notices(page)).toEqual([]);
  });

  it.each<[string, Partial<FakeCloud>, string[]]>([
    ['object', { removeError: { message: 'Object not found' } }, []],
    [
      'row',
      { buildDeleteError: { message: 'permission denied for table shortcut_builds' } },
      ['delete shortcut_builds b2'],
    ],
  ])('keeps the list and the panel when removing the %s fails', async (_, failure, deletes) => {
    const page = await pageWithBuilds(2);
    await showBuildQrCode(page.app, 'b2');
    Object.assign(page.cloud, failure);
    askToDeleteBuild(page.app, 'b2');
    await confirmDeleteBuild(page.app);
    const message = Object.values(failure)[0] as { message: string };
    expect(notices(page)).toEqual([{ kind: 'error', text: message.message }]);
    expect(page.cloud.calls.filter((call) => call.startsWith('delete'))).toEqual(deletes);
    expect(shownNames(page)).toEqual(['Build 2', 'Build 1']);
    expect(page.app.page.phoneLink?.buildId).toBe('b2');
    expect(page.app.page.buildList.pendingDelete).toBeUndefined();
  });
});

describe('the iPhone panel', () => {
  it('“Show QR code” makes a fresh link to that build; a failure keeps the panel it had', async () => {
    const page = await pageWithBuilds(2);
    await showBuildQrCode(page.app, 'b1');
    expect(visiblePhoneLink(page.app.page)).toMatchObject({
      buildId: 'b1',
      fileName: 'Build 1.signed.shortcut',
      url: expect.stringContaining(
        '/user-1/b1/Build%201.signed.shortcut?token=token-1&download=Build%201.signed.shortcut',
      ),
      copied: false,
    });
    expect(page.cloud.signed[0]).toMatchObject({ expiresIn: 86400 });

    page.cloud.signError = { message: 'Object not found' };
    await showBuildQrCode(page.app, 'b2');
    expect(visiblePhoneLink(page.app.page)?.buildId).toBe('b1');
    expect(notices(page)).toEqual([{ kind: 'error', text: 'Object not found' }]);
  });

  it('copies the link to the clipboard, or says why it could not', async () => {
    const page = await pageWithBuilds(1);
    await showBuildQrCode(page.app, 'b1');
    const writeText = vi.fn<(text: string) => Promise<void>>(async () => undefined);
    vi.spyOn(navigator, 'clipboard', 'get').mockReturnValue({ writeText } as unknown as Clipboard);
    await copyPhoneLink(page.app);
    expect(writeText).toHaveBeenCalledWith(page.app.page.phoneLink!.url);
    expect(page.app.page.phoneLink!.copied).toBe(true);

    writeText.mockRejectedValueOnce(
      new DOMException('Write permission denied.', 'NotAllowedError'),
    );
    await copyPhoneLink(page.app);
    expect(notices(page)).toEqual([{ kind: 'error', text: 'Write permission denied.' }]);
  });

  it('after a staging whose link fails, keeps the success and adds the sentence', async () => {
    const { installFakeBridge, removeFakeBridge } = await import('../../testing/fake-bridge');
    installFakeBridge({
      commands: {
        sign_and_stage_shortcut: () => ({
          path: '/home/ann/Downloads/x.signed.shortcut',
          bytes: [65],
        }),
      },
    });
    try {
      const page = await pageWithBuilds(0, {
        cloud: Object.assign(new FakeCloud(), { signError: { message: 'Object not found' } }),
      });
      await page.click('.workspace-toolbar [data-build-mode="sign"]');
      expect(notices(page).map((notice) => notice.kind)).toEqual(['success', 'error']);
      expect(notices(page)[1].text).toBe('Object not found');
      expect(page.app.page.phoneLink).toBeUndefined();
      expect(shownNames(page)).toEqual(['My iPhone Shortcut']);
    } finally {
      removeFakeBridge();
    }
  });
});
