// @vitest-environment happy-dom
// The draft: saved after changes, restored at the next start with its notice,
// kept aside when it cannot be read, its cloud row link only for its account.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bareApp } from '../../testing/bare-app';
import { FakeCloud, fakeSession, settle } from '../../testing/fake-cloud';
import {
  installFakeBridge,
  removeFakeBridge,
  type FakeDraftFiles,
} from '../../testing/fake-bridge';
import { startTestPage, type TestPage } from '../../testing/start-test-page';
import {
  action,
  captureDownloads,
  fieldOf,
  nameField,
  notices,
  startWorkspace,
  typeInto,
} from '../../testing/workspace-page';
import { DRAFT_FORMAT, DRAFT_VERSION, draftText, readDraft } from './draft-format';
import { restoredDraftMessage, UNREADABLE_DRAFT_WARNING } from './draft-restore';
import { DRAFT_LATEST_MS, DRAFT_PAUSE_MS, saveDraftNow } from './draft-saving';
import { DRAFT_KEY, KEPT_ASIDE_KEY, type DraftStore } from './draft-store';
import { setActionParam } from './editor';
import { undo } from './history';
import { setProjectNameDraft } from './project';
import { NEW_PROJECT_MESSAGE, newProject } from './project-replace';
import { LOCAL_WORKSPACE_MESSAGE } from '../session/transitions';
import { adoptAccount } from '../session/workspace-opening';

beforeEach(() => localStorage.clear());
afterEach(() => {
  removeFakeBridge();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const storedDraft = () => readDraft(localStorage.getItem(DRAFT_KEY) ?? '');

/** A draft as a page would have written it, with a cloud row link. */
function linkedDraft(account: string, projectId = 'project-1'): string {
  return JSON.stringify({
    format: DRAFT_FORMAT,
    version: DRAFT_VERSION,
    name: 'Linked',
    workflow: { inputType: 'Nothing', showInShareSheet: false, quickActionSurfaces: [] },
    actions: [{ id: 'a', kind: 'text', params: { text: 'Hi' } }],
    cloud: { projectId, savedAt: '2026-01-05T09:05:00.000Z', account },
  });
}

describe('saving the draft', () => {
  it('saves a pause after the changes, at the latest a set time after the first, not per key', async () => {
    vi.useFakeTimers();
    const saved: { at: number; text: string }[] = [];
    const store: DraftStore = {
      read: async () => undefined,
      save: async (text) =>
        void saved.push({ at: Date.now(), text: readDraft(text).actions[0].params.text }),
      keepAside: async () => undefined,
    };
    const app = bareApp();
    app.drafts.store = store;
    app.page.projectActions = [action('a', 'text', { text: '' })];
    const start = Date.now();
    const word = 'Breakfast!';
    for (let i = 1; i <= word.length; i += 1) {
      setActionParam(app, 'a', 'text', word.slice(0, i));
      await vi.advanceTimersByTimeAsync(120);
    }
    await vi.advanceTimersByTimeAsync(DRAFT_PAUSE_MS);
    // Ten keys over 1.1 s: one save at the latest time, one after the pause.
    expect(saved.map(({ at, text }) => ({ after: at - start, text }))).toEqual([
      { after: DRAFT_LATEST_MS, text: word.slice(0, 7) },
      { after: 9 * 120 + DRAFT_PAUSE_MS, text: word },
    ]);
    expect(DRAFT_LATEST_MS).toBeLessThan(1000);
  });

  it('holds what is on screen: the typed name, the actions, the settings and the cloud link', async () => {
    const page = await startWorkspace({ actions: [action('a', 'text', { text: 'Hi' })] });
    setProjectNameDraft(page.app, ' Typed name ');
    page.app.page.cloudProjectId = 'project-9';
    page.app.page.cloudSavedAt = '2026-01-05T09:05:00.000Z';
    page.app.page.cloudAccount = 'user-1';
    await saveDraftNow(page.app.drafts, page.app.page);
    expect(storedDraft()).toEqual({
      name: 'My iPhone Shortcut',
      typedName: ' Typed name ',
      actions: [{ id: 'a', kind: 'text', params: { text: 'Hi' } }],
      workflow: { inputType: 'Nothing', showInShareSheet: false, quickActionSurfaces: [] },
      cloud: { projectId: 'project-9', savedAt: '2026-01-05T09:05:00.000Z', account: 'user-1' },
    });
  });
});

describe('restoring the draft at start', () => {
  async function editedAndRestarted(): Promise<{ before: TestPage; after: TestPage }> {
    const before = await startWorkspace({ local: true });
    await before.click('#add-action-button');
    const added = before.app.page.projectActions.at(-1)!;
    const field = Object.keys(added.params)[0];
    if (field) typeInto(fieldOf(before, added.id, field), 'typed ✓ "text"');
    typeInto(nameField(before), 'Evening');
    await saveDraftNow(before.app.drafts, before.app.page);
    const after = await startTestPage();
    return { before, after };
  }

  it('opens on the draft’s project with the notice once, in place of the sample message', async () => {
    const downloads = captureDownloads();
    const { before, after } = await editedAndRestarted();
    await before.click('#export-project-button');
    await after.click('#try-button');
    expect(notices(after)).toEqual([{ kind: 'success', text: restoredDraftMessage('Evening', 3) }]);
    expect(after.app.page.projectActions).toEqual(before.app.page.projectActions);
    await after.click('#export-project-button');
    expect(await downloads[1].blob.text()).toBe(await downloads[0].blob.text());

    await after.click('#workspace-sign-out-button');
    await after.click('#try-button');
    expect(notices(after)).toEqual([{ kind: 'success', text: LOCAL_WORKSPACE_MESSAGE }]);
  });

  it('shows the notice in a signed-in workspace, through the client announcing the restored session', async () => {
    await editedAndRestarted();
    const cloud = new FakeCloud();
    cloud.session = fakeSession();
    const after = await startTestPage(cloud);
    const restored = [{ kind: 'success', text: restoredDraftMessage('Evening', 3) }];
    expect(notices(after)).toEqual(restored);
    cloud.announce('SIGNED_IN', cloud.session);
    await settle();
    expect(notices(after)).toEqual(restored);

    // Once the screen showed something else, a sign-in announcement drops notices as always.
    await after.click('#save-cloud-button');
    cloud.announce('SIGNED_IN', cloud.session);
    await settle();
    expect(notices(after)).toEqual([]);
  });

  it('starts on the sample project without a notice when there is no draft', async () => {
    const page = await startWorkspace({ local: true });
    expect(notices(page)).toEqual([{ kind: 'success', text: LOCAL_WORKSPACE_MESSAGE }]);
  });
});

describe('an unreadable draft', () => {
  const current = JSON.parse(linkedDraft('user-1')) as Record<string, unknown>;

  it.each([
    ['hand-edited into other JSON', '{"format": "flowkiln-draft", "version": 1, "name": 5}'],
    ['cut short', linkedDraft('user-1').slice(0, 60)],
    ['from a newer version', JSON.stringify({ ...current, version: DRAFT_VERSION + 1 })],
    ['with a param that is not text', linkedDraft('user-1').replace('"Hi"', '7')],
    ['empty', ''],
  ])('%s is kept aside unchanged and the sample project opens', async (_, text) => {
    localStorage.setItem(DRAFT_KEY, text);
    const page = await startWorkspace({ local: true });
    expect(notices(page)).toEqual([{ kind: 'warning', text: UNREADABLE_DRAFT_WARNING }]);
    expect(page.app.page.projectActions.map((a) => a.kind)).toEqual(['text', 'show-result']);
    expect(page.app.page.cloudProjectId).toBeUndefined();

    await page.click('#add-action-button');
    await saveDraftNow(page.app.drafts, page.app.page);
    expect(localStorage.getItem(KEPT_ASIDE_KEY)).toBe(text);
    expect(storedDraft().actions).toHaveLength(3);
  });

  it('is kept beside one kept earlier, never over it', async () => {
    localStorage.setItem(KEPT_ASIDE_KEY, 'first');
    localStorage.setItem(DRAFT_KEY, 'second');
    await startWorkspace({ local: true });
    expect(localStorage.getItem(KEPT_ASIDE_KEY)).toBe('first');
    expect(localStorage.getItem(`${KEPT_ASIDE_KEY} 2`)).toBe('second');
  });
});

describe('inside the host', () => {
  const files = (text?: string): FakeDraftFiles => ({ text, keptAside: [] });

  it('saves and restores through the draft commands', async () => {
    const profile = files();
    installFakeBridge({}, profile);
    const before = await startWorkspace({ local: true });
    await before.click('#add-action-button');
    await saveDraftNow(before.app.drafts, before.app.page);
    expect(readDraft(profile.text!)).toEqual(readDraft(draftText(before.app.page)));

    installFakeBridge({}, profile);
    const after = await startWorkspace({ local: true });
    expect(notices(after)).toEqual([
      { kind: 'success', text: restoredDraftMessage('My iPhone Shortcut', 3) },
    ]);
  });

  it('keeps an unreadable draft aside and saves after that', async () => {
    const profile = files('{"version": 99}');
    const bridge = installFakeBridge({}, profile);
    const page = await startWorkspace({ local: true });
    expect(notices(page)).toEqual([{ kind: 'warning', text: UNREADABLE_DRAFT_WARNING }]);
    expect(profile.keptAside).toEqual(['{"version": 99}']);
    await page.click('#add-action-button');
    await saveDraftNow(page.app.drafts, page.app.page);
    expect(bridge.invocations('save_draft')).toHaveLength(1);
  });

  it('never saves over a draft it could neither read nor keep aside', async () => {
    const refused = () =>
      Promise.reject('Could not keep the draft: Permission denied (os error 13)');
    const bridge = installFakeBridge({
      commands: {
        read_draft: () =>
          Promise.reject('Could not read the draft: Permission denied (os error 13)'),
        keep_draft_aside: refused,
      },
    });
    const page = await startWorkspace({ local: true });
    expect(notices(page)).toEqual([{ kind: 'warning', text: UNREADABLE_DRAFT_WARNING }]);
    await page.click('#add-action-button');
    await saveDraftNow(page.app.drafts, page.app.page);
    expect(bridge.invocations('save_draft')).toEqual([]);
  });
});

describe('the cloud row link and accounts', () => {
  function cloudWithRow(): FakeCloud {
    const cloud = new FakeCloud();
    cloud.projects.set('project-1', { name: 'Linked', updated_at: '2026-01-05T09:05:00.000Z' });
    return cloud;
  }

  it.each([
    ['the account that made it keeps it and updates its row', 'user-1', 'project-1'],
    ['another account starts a row of its own', 'user-2', undefined],
  ])('restored: %s', async (_, account, updated) => {
    localStorage.setItem(DRAFT_KEY, linkedDraft('user-1'));
    const cloud = cloudWithRow();
    cloud.session = fakeSession(account);
    const page = await startTestPage(cloud);
    await page.click('#save-cloud-button');
    expect(cloud.updates.map((update) => update.id)).toEqual(updated ? [updated] : []);
    expect(cloud.projects.size).toBe(updated ? 1 : 2);
    expect(page.app.page.cloudAccount).toBe(account);
  });

  it('is cleared in the local workspace, and the draft no longer holds it', async () => {
    localStorage.setItem(DRAFT_KEY, linkedDraft('user-1'));
    const page = await startWorkspace({ local: true });
    expect(page.app.page.cloudProjectId).toBeUndefined();
    await saveDraftNow(page.app.drafts, page.app.page);
    expect(storedDraft().cloud).toBeUndefined();
  });

  it('never reaches another account that signs in during the page’s life, nor its undo steps', async () => {
    const cloud = new FakeCloud();
    cloud.session = fakeSession('user-1');
    const page = await startTestPage(cloud);
    typeInto(fieldOf(page, page.app.page.projectActions[0].id, 'text'), 'Before the backup');
    await page.click('#save-cloud-button');
    expect(page.app.page.cloudProjectId).toBe('project-1');
    await page.click('#workspace-sign-out-button');

    cloud.signIn(fakeSession('user-2'));
    await settle();
    expect(page.app.page.uiState.kind).toBe('workspace');
    expect(page.app.page.cloudProjectId).toBeUndefined();
    undo(page.app);
    expect(page.app.page.cloudProjectId).toBeUndefined();
    await page.click('#save-cloud-button');
    expect(cloud.updates).toEqual([]);
    expect([...cloud.projects.keys()]).toEqual(['project-1', 'project-2']);
    expect(page.app.page.cloudAccount).toBe('user-2');
  });

  it('adoptAccount keeps the link for its own account and clears it for any other', () => {
    const app = bareApp();
    const page = app.page;
    Object.assign(page, { cloudProjectId: 'p', cloudSavedAt: 't', cloudAccount: 'user-1' });
    adoptAccount(app, 'user-1');
    expect(page.cloudProjectId).toBe('p');
    adoptAccount(app, undefined);
    expect([page.cloudProjectId, page.cloudSavedAt, page.cloudAccount]).toEqual([
      undefined,
      undefined,
      undefined,
    ]);
  });
});

describe('a new project', () => {
  it('replaces the project by the sample with a notice, and undo brings the previous back', async () => {
    const page = await startWorkspace({ actions: [action('a', 'text', { text: 'Mine' })] });
    await page.click('#save-cloud-button');
    page.app.page.projectWorkflow = { ...page.app.page.projectWorkflow, inputType: 'Text' };
    newProject(page.app);
    expect(notices(page)).toEqual([{ kind: 'success', text: NEW_PROJECT_MESSAGE }]);
    expect(page.app.page.projectActions.map((a) => a.kind)).toEqual(['text', 'show-result']);
    expect(page.app.page.projectWorkflow.inputType).toBe('Nothing');
    expect(page.app.page.cloudProjectId).toBeUndefined();
    await saveDraftNow(page.app.drafts, page.app.page);
    expect(storedDraft().actions).toHaveLength(2);

    undo(page.app);
    expect(page.app.page.projectActions).toEqual([action('a', 'text', { text: 'Mine' })]);
    expect(page.app.page.cloudProjectId).toBe('project-1');
    expect(page.root.querySelectorAll('.action-card')).toHaveLength(1);
  });
});
