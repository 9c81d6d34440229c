// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { fakeSession } from '../testing/fake-cloud';
import { startTestPage } from '../testing/start-test-page';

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
});
