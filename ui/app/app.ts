// The running page: its state, its backend client and the two things the
// screen does for the operations (rebuild itself, reveal a notice). Operations
// take this record, change state and end with `render`.
import type { CloudClient } from '../cloud/client';
import type { DraftSaving } from './project/draft-saving';
import type { BusyButton, PageState, UiState } from './state';

export interface Screen {
  render(): void;
  revealNotice(): void;
  /** Outside the host, hands a file to the browser as a download. */
  offerDownload(fileName: string, type: string, text: string): void;
}

export interface App {
  readonly page: PageState;
  readonly cloud: CloudClient;
  readonly screen: Screen;
  /** Writes the draft after changes; a part of the running page, not of its state. */
  readonly drafts: DraftSaving;
}

/** Replaces the shown state whole, as a new notice, and rebuilds the screen. */
export function showState(app: App, next: UiState): void {
  app.page.notice += 1;
  extendNotice(app, next);
}

/**
 * Replaces the shown state by a fuller form of the notice on screen: the
 * notice keeps its element, so the focus stays and it is not announced again.
 */
export function extendNotice(app: App, next: UiState): void {
  app.page.uiState = next;
  app.screen.render();
}

/**
 * A workspace message or error, shown only while the workspace is: an operation
 * that completes after the user left does not pull them back.
 */
export function showNotice(app: App, message?: string, error?: string): void {
  const current = app.page.uiState;
  if (current.kind !== 'workspace') return;
  showState(app, {
    kind: 'workspace',
    session: current.session,
    ...(message === undefined ? {} : { message }),
    ...(error === undefined ? {} : { error }),
  });
  if (error !== undefined) app.screen.revealNotice();
}

/** Shows `button` disabled until `endBusy`; the render that ends the operation enables it. */
export function startBusy(app: App, button: BusyButton | undefined): void {
  if (button === undefined) return;
  app.page.busyButtons = [...app.page.busyButtons, button];
  app.screen.render();
}

export function endBusy(page: PageState, button: BusyButton | undefined): void {
  const at = button === undefined ? -1 : page.busyButtons.indexOf(button);
  if (at >= 0) page.busyButtons = page.busyButtons.filter((_, index) => index !== at);
}

export function isBusy(page: PageState, button: BusyButton): boolean {
  return page.busyButtons.includes(button);
}
