// @vitest-environment happy-dom
// Files dragged over and dropped onto the window.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeCloud, settle } from '../testing/fake-cloud';
import { notices, startWorkspace } from '../testing/workspace-page';

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

function drag(type: string, files: File[]): Event {
  const event = new Event(type, { bubbles: true, cancelable: true });
  Object.defineProperty(event, 'dataTransfer', {
    value: { types: ['Files'], files, dropEffect: 'none' },
  });
  Object.defineProperty(event, 'relatedTarget', { value: null });
  document.body.dispatchEvent(event);
  return event;
}

const project = (name: string) =>
  new File(
    [JSON.stringify({ format: 'quillmoor-shortcut-project', version: 2, name, actions: [] })],
    `${name}.stepwright.json`,
  );

describe('dropping files onto the window', () => {
  it('shows where to drop while a file is over the window, and opens the one dropped', async () => {
    const page = await startWorkspace({ local: true });
    expect(drag('dragover', []).defaultPrevented).toBe(true);
    expect(page.root.querySelector('.drop-hint')).not.toBeNull();
    drag('dragleave', []);
    expect(page.root.querySelector('.drop-hint')).toBeNull();

    drag('dragenter', []);
    expect(drag('drop', [project('Dropped')]).defaultPrevented).toBe(true);
    await settle();
    expect(page.root.querySelector('.drop-hint')).toBeNull();
    expect(notices(page)).toEqual([
      { kind: 'success', text: 'Imported “Dropped” with 0 actions.' },
    ]);
  });

  it('opens none of several files dropped at once', async () => {
    const page = await startWorkspace({ local: true });
    drag('drop', [project('One'), project('Two')]);
    await settle();
    expect(notices(page)).toEqual([{ kind: 'error', text: 'Drop one file at a time.' }]);
    expect(page.app.page.projectName).toBe('My iPhone Shortcut');
  });
});

describe('undo and redo from the keyboard', () => {
  const press = (init: KeyboardEventInit) => {
    const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
    (document.activeElement ?? document.body).dispatchEvent(event);
    return event;
  };

  it('undoes and redoes the project outside a text field, and leaves a field’s own typing to it', async () => {
    const page = await startWorkspace({ local: true });
    const count = () => page.app.page.projectActions.length;
    await page.click('#add-action-button');
    expect(count()).toBe(3);

    (document.activeElement as HTMLElement | null)?.blur();
    expect(press({ key: 'z', ctrlKey: true }).defaultPrevented).toBe(true);
    expect(count()).toBe(2);
    press({ key: 'Z', ctrlKey: true, shiftKey: true });
    expect(count()).toBe(3);
    press({ key: 'z', ctrlKey: true });
    press({ key: 'y', ctrlKey: true });
    expect(count()).toBe(3);

    page.root.querySelector<HTMLInputElement>('#shortcut-name')!.focus();
    expect(press({ key: 'z', ctrlKey: true }).defaultPrevented).toBe(false);
    expect(count()).toBe(3);
  });

  it('keeps the project as it is while a dialog is over the workspace', async () => {
    const cloud = new FakeCloud();
    cloud.addBuild({ id: 'b1', shortcut_name: 'Staged' });
    const page = await startWorkspace({ cloud });
    const count = () => page.app.page.projectActions.length;
    await page.click('#add-action-button');
    await page.click('[data-delete-build="b1"]');
    expect(document.activeElement?.id).toBe('delete-build-keep');

    press({ key: 'z', ctrlKey: true });
    expect(count()).toBe(3);
    await page.click('#delete-build-keep');
    (document.activeElement as HTMLElement | null)?.blur();
    press({ key: 'z', ctrlKey: true });
    expect(count()).toBe(2);
  });
});
