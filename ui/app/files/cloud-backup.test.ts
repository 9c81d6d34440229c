// @vitest-environment happy-dom
// "Save project to cloud" through the rendered page: the button's states, the
// row it writes, the verified time and failures.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeCloud, fakeSession, settle } from '../../testing/fake-cloud';
import type { TestPage } from '../../testing/start-test-page';
import { action, nameField, notices, startWorkspace, typeInto } from '../../testing/workspace-page';
import { redo, undo } from '../project/history';
import { importProjectFile } from './project-files';

beforeEach(() => localStorage.clear());

const cloudButton = (page: TestPage) =>
  page.root.querySelector<HTMLButtonElement>('#save-cloud-button');

// The fake backend's first write is at 9:05 local time, the next at 9:06.
const verified = (time: string) =>
  new RegExp(
    `^Cloud backup verified at ${time}(\\s?[AaPp]\\.?[Mm]\\.?)?\\. To send an installable file to your iPhone, choose Sign & stage for iPhone\\.$`,
  );

describe('cloud backup', () => {
  it('inserts the first backup, then updates the same row; the button shows it is saved', async () => {
    const page = await startWorkspace({ actions: [action('a', 'text', { text: 'Hi' })] });
    expect(cloudButton(page)!.textContent).toBe('☁ Save project to cloud');
    await page.click('#save-cloud-button');

    expect(page.cloud.rows('shortcut_projects')).toEqual([
      {
        user_id: 'user-1',
        name: 'My iPhone Shortcut',
        schema_version: 2,
        project: {
          format: 'quillmoor-shortcut-project',
          version: 2,
          name: 'My iPhone Shortcut',
          workflow: { inputType: 'Nothing', showInShareSheet: false, quickActionSurfaces: [] },
          actions: [{ id: 'a', kind: 'text', params: { text: 'Hi' } }],
        },
      },
    ]);
    expect(page.app.page.cloudProjectId).toBe('project-1');
    expect(notices(page)).toEqual([
      { kind: 'success', text: expect.stringMatching(verified('9:05')) },
    ]);
    expect(cloudButton(page)!.textContent).toBe('✓ Project saved to cloud');
    expect(cloudButton(page)!.classList.contains('cloud-saved')).toBe(true);

    // Editing keeps the saved look; the next backup updates the row, the name
    // field's emptiness keeping the earlier name.
    typeInto(nameField(page), '   ');
    page.app.screen.render();
    expect(cloudButton(page)!.textContent).toBe('✓ Project saved to cloud');
    await page.click('#save-cloud-button');
    expect(page.cloud.rows('shortcut_projects')).toHaveLength(1);
    expect(page.cloud.updates).toEqual([
      { id: 'project-1', row: expect.objectContaining({ name: 'My iPhone Shortcut' }) },
    ]);
    expect(page.app.page.cloudProjectId).toBe('project-1');
    expect(notices(page)[0].text).toMatch(verified('9:06'));
  });

  it('shows "☁ Saving…" on the disabled button while the backup runs', async () => {
    const cloud = new FakeCloud();
    let seen = '';
    const getUser = cloud.auth.getUser;
    cloud.auth.getUser = async () => {
      const button = document.querySelector<HTMLButtonElement>('#save-cloud-button')!;
      seen = `${button.disabled} ${button.textContent}`;
      return getUser();
    };
    const page = await startWorkspace({ cloud });
    await page.click('#save-cloud-button');
    expect(seen).toBe('true ☁ Saving…');
    expect(cloudButton(page)!.disabled).toBe(false);
  });

  it('shows a failure as it is and gives the button back; the row id stays', async () => {
    const cloud = Object.assign(new FakeCloud(), {
      projectWriteError: { message: 'permission denied for table shortcut_projects' },
    });
    const page = await startWorkspace({ cloud });
    page.app.page.cloudProjectId = 'project-7';
    const revealNotice = vi.spyOn(page.app.screen, 'revealNotice');
    await page.click('#save-cloud-button');
    expect(notices(page)).toEqual([
      { kind: 'error', text: 'permission denied for table shortcut_projects' },
    ]);
    expect(revealNotice).toHaveBeenCalledTimes(1);
    expect(page.app.page.cloudProjectId).toBe('project-7');
    expect(page.app.page.cloudSavedAt).toBeUndefined();
    expect(cloudButton(page)!.disabled).toBe(false);
    expect(cloudButton(page)!.textContent).toBe('☁ Save project to cloud');
  });

  it('does not tie an imported project to the row of the project it replaced during a backup', async () => {
    const cloud = new FakeCloud();
    let release: () => void = () => undefined;
    const getUser = cloud.auth.getUser;
    const page = await startWorkspace({ cloud });
    cloud.auth.getUser = async () => {
      await new Promise<void>((resolve) => (release = resolve));
      return getUser();
    };
    await page.click('#save-cloud-button');
    const imported = JSON.stringify({
      format: 'quillmoor-shortcut-project',
      version: 2,
      name: 'Imported',
      actions: [],
    });
    await importProjectFile(page.app, new File([imported], 'imported.json'));
    release();
    await settle();
    expect(page.cloud.projects.get('project-1')?.name).toBe('My iPhone Shortcut');
    expect(page.app.page.cloudProjectId).toBeUndefined();
    expect(cloudButton(page)!.textContent).toBe('☁ Save project to cloud');
    // The project the import replaced comes back linked to the row it was saved in.
    undo(page.app);
    expect(page.app.page.cloudProjectId).toBe('project-1');
    redo(page.app);
    expect(page.app.page.cloudProjectId).toBeUndefined();

    // The imported project's first backup makes a row of its own.
    cloud.auth.getUser = getUser;
    await page.click('#save-cloud-button');
    expect(page.cloud.updates).toEqual([]);
    expect(page.cloud.projects.get('project-2')?.name).toBe('Imported');
    expect(page.cloud.projects.get('project-1')?.name).toBe('My iPhone Shortcut');
  });

  it('does not link the row to the workspace of an account that signed in while it ran', async () => {
    const cloud = new FakeCloud();
    let release: () => void = () => undefined;
    const getUser = cloud.auth.getUser;
    const page = await startWorkspace({ cloud });
    cloud.auth.getUser = async () => {
      const answer = await getUser();
      await new Promise<void>((resolve) => (release = resolve));
      return answer;
    };
    await page.click('#save-cloud-button');
    cloud.signIn(fakeSession('user-2'));
    await settle();
    release();
    await settle();
    expect(page.cloud.projects.get('project-1')).toBeDefined();
    expect(page.app.page.cloudProjectId).toBeUndefined();
  });

  it('is not offered in the local workspace', async () => {
    const page = await startWorkspace({ local: true });
    expect(cloudButton(page)).toBeNull();
    expect(page.text()).not.toContain('Save the project to cloud');
  });
});
