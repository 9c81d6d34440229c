// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { fakeSession } from '../testing/fake-cloud';
import { startTestPage } from '../testing/start-test-page';
import { fieldOf, nameField, notices, startWorkspace } from '../testing/workspace-page';
import { applyImportedFile } from '../app/files/project-files';

const HOSTILE = `<img src=x onerror="alert(1)">'&"`;

describe('user text on screen', () => {
  it('shows markup and quotes in names, messages and ids literally, in text and attributes', async () => {
    const page = await startTestPage();
    page.app.page.projectName = HOSTILE;
    page.app.page.projectActions = [{ id: `a"><b id="x`, kind: 'text', params: { text: HOSTILE } }];
    page.app.page.uiState = {
      kind: 'workspace',
      session: fakeSession(),
      message: HOSTILE,
      error: HOSTILE,
    };
    page.app.screen.render();
    expect(page.root.querySelector('img')).toBeNull();
    expect(page.root.querySelector('#x')).toBeNull();
    expect(page.root.querySelector('.notice.success')?.textContent).toBe(HOSTILE);
    expect(page.root.querySelector('.notice.error')?.textContent).toBe(HOSTILE);
    expect(page.text()).toContain(HOSTILE);
  });

  it('keeps a hostile message literal on the start and error screens', async () => {
    const page = await startTestPage();
    for (const state of [
      { kind: 'signed-out', message: HOSTILE, messageKind: 'error' },
      { kind: 'error', message: HOSTILE },
      { kind: 'loading', message: HOSTILE },
    ] as const) {
      page.app.page.uiState = state;
      page.app.screen.render();
      expect(page.root.querySelector('img')).toBeNull();
      expect(page.text()).toContain(HOSTILE);
    }
  });

  it.each([`<img src=x onerror="document.title='owned'">`, `"><b>x</b>`])(
    'shows %s from an imported file as the same text in the name field, a card and the notice',
    async (hostile) => {
      const page = await startWorkspace();
      const title = document.title;
      applyImportedFile(
        page.app,
        new TextEncoder().encode(
          JSON.stringify({
            format: 'quillmoor-shortcut-project',
            version: 2,
            name: hostile,
            workflow: { inputType: 'Nothing', showInShareSheet: false, quickActionSurfaces: [] },
            actions: [{ id: 'h', kind: 'text', params: { text: hostile } }],
          }),
        ),
        'project.json',
      );
      expect(nameField(page).value).toBe(hostile);
      expect(fieldOf(page, 'h', 'text').value).toBe(hostile);
      expect(notices(page)).toEqual([
        { kind: 'success', text: `Imported “${hostile}” with 1 actions.` },
      ]);
      expect(page.root.querySelectorAll('img, b')).toHaveLength(0);
      expect(document.title).toBe(title);
    },
  );
});
