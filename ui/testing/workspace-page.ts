// The workspace of the real page in the test's DOM, with a chosen project, and
// the user's ways of editing it: typing, choosing, and taking downloads.
import { vi } from 'vitest';
import { defaultParams, findActionDefinition, type ProjectAction } from '../core';
import { FakeCloud, fakeSession } from './fake-cloud';
import { startTestPage, type TestPage } from './start-test-page';

export interface WorkspaceSetup {
  /** The local workspace instead of a signed-in one. */
  local?: boolean;
  actions?: ProjectAction[];
  cloud?: FakeCloud;
}

export async function startWorkspace(setup: WorkspaceSetup = {}): Promise<TestPage> {
  const cloud = setup.cloud ?? new FakeCloud();
  if (!setup.local) cloud.session = fakeSession();
  const page = await startTestPage(cloud);
  if (setup.local) await page.click('#try-button');
  if (setup.actions) {
    page.app.page.projectActions = setup.actions;
    page.app.screen.render();
  }
  return page;
}

/** An action with a readable id: the kind's defaults, then `params`. */
export function action(
  id: string,
  kind: string,
  params: Record<string, string> = {},
): ProjectAction {
  const definition = findActionDefinition(kind);
  return { id, kind, params: { ...(definition ? defaultParams(definition) : {}), ...params } };
}

export function fieldOf<T extends HTMLElement = HTMLInputElement>(
  page: TestPage,
  actionId: string,
  key: string,
): T {
  const element = page.root.querySelector<T>(
    `[data-action-id="${actionId}"][data-action-field="${key}"]`,
  );
  if (!element) throw new Error(`No field ${key} of action ${actionId} on screen.`);
  return element;
}

/** The shortcut name field of the workspace form. */
export function nameField(page: TestPage): HTMLInputElement {
  const element = page.root.querySelector<HTMLInputElement>('#shortcut-name');
  if (!element) throw new Error('No name field on screen.');
  return element;
}

/** Sets the value as the user would, with the events a browser fires. */
export function typeInto(element: HTMLInputElement | HTMLTextAreaElement, value: string): void {
  element.focus();
  element.value = value;
  element.dispatchEvent(new Event('input', { bubbles: true }));
}

export function choose(element: HTMLSelectElement, value: string): void {
  element.focus();
  element.value = value;
  element.dispatchEvent(new Event('input', { bubbles: true }));
  element.dispatchEvent(new Event('change', { bubbles: true }));
}

export interface Download {
  fileName: string;
  blob: Blob;
}

/** Takes the files the page offers as downloads instead of letting the DOM navigate. */
export function captureDownloads(): Download[] {
  const downloads: Download[] = [];
  const blobs = new Map<string, Blob>();
  vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
    const url = `blob:test/${blobs.size}`;
    blobs.set(url, blob as Blob);
    return url;
  });
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
    this: HTMLAnchorElement,
  ) {
    const blob = blobs.get(this.getAttribute('href') ?? '');
    if (blob) downloads.push({ fileName: this.download, blob });
  });
  return downloads;
}

/** The notices shown, by kind. */
export function notices(page: TestPage): { kind: string; text: string }[] {
  return [...page.root.querySelectorAll('.notice')]
    .filter((notice) => !notice.classList.contains('local-workspace-notice'))
    .map((notice) => ({
      kind: ['success', 'warning', 'error'].find((kind) => notice.classList.contains(kind)) ?? '',
      text: notice.textContent ?? '',
    }));
}
