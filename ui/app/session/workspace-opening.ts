// Opening the workspace: the cloud row link follows its account, and the
// first workspace after start says what became of the draft.
import { showState, type App } from '../app';
import { noteProjectChange } from '../project/draft-saving';
import { relinkCloudRows } from '../project/project-snapshot';
import { sessionUserId, type UiState, type WorkspaceSession } from '../state';

/**
 * The workspace of `account` (undefined: the local workspace) opens: a cloud
 * row link made by another account is cleared, in the project and in every
 * undo step, so a backup never writes into another account's row.
 */
export function adoptAccount(app: App, account: string | undefined): void {
  const own = relinkCloudRows(app.page, ({ cloud }) =>
    cloud === undefined || cloud.account === account ? cloud : undefined,
  );
  if (own) noteProjectChange(app.drafts, app.page);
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
  adoptAccount(app, sessionUserId(session));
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
