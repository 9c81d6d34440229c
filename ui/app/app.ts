// The running page: its state, its backend client and the two things the
// screen does for the operations (rebuild itself, reveal a notice). Operations
// take this record, change state and end with `render`.
import type { CloudClient } from '../cloud/client';
import type { PageState, UiState } from './state';

export interface Screen {
  render(): void;
  revealNotice(): void;
}

export interface App {
  readonly page: PageState;
  readonly cloud: CloudClient;
  readonly screen: Screen;
}

/** Replaces the shown state whole and rebuilds the screen. */
export function showState(app: App, next: UiState): void {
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
