// Opening the workspace: the cloud row link follows its account, and the
// first workspace after start says what became of the draft.
import { showState, type App } from '../app';
import { noteProjectChange } from '../project/draft-saving';
import type { ProjectSnapshot } from '../project/project-snapshot';
import type { PageState, UiState, WorkspaceSession } from '../state';

/**
 * The workspace of `account` (undefined: the local workspace) opens: a cloud
 * row link made by another account is cleared, in the project and in every
 * undo step, so a backup never writes into another account's row.
 */
export function adoptAccount(page: PageState, account: string | undefined): void {
  const foreign = (snapshot: ProjectSnapshot) =>
    snapshot.cloud === undefined || snapshot.cloud.account === account
      ? snapshot
      : { ...snapshot, cloud: undefined };
  page.history.past = page.history.past.map(foreign);
  page.history.future = page.history.future.map(foreign);
  if (page.cloudAccount === undefined || page.cloudAccount === account) return;
  page.cloudProjectId = undefined;
  page.cloudSavedAt = undefined;
  page.cloudAccount = undefined;
  noteProjectChange(page);
}

/**
 * Shows the workspace with `message`, or with the start's notice about the
 * draft. That notice shows once per start; only the same workspace opening
 * again while it is still on screen keeps it, as the client announces a
 * session restored at start as a sign-in right after the boot sequence opened
 * the workspace.
 */
export function openWorkspace(app: App, session: WorkspaceSession, message?: string): void {
  const page = app.page;
  adoptAccount(page, 'local' in session ? undefined : session.user.id);
  const start = page.startNotice;
  if (start && (start.shownIn === undefined || start.shownIn === page.uiState)) {
    const next: UiState = { kind: 'workspace', session, ...start.text };
    start.shownIn = next;
    showState(app, next);
    return;
  }
  page.startNotice = undefined;
  showState(app, { kind: 'workspace', session, ...(message === undefined ? {} : { message }) });
}
