// Opening the workspace: the cloud row link follows its account, and the
// first workspace after start says what became of the draft.
import { extendNotice, showState, type App } from '../app';
import { noteProjectChange } from '../project/draft-saving';
import { relinkCloudRows } from '../project/project-snapshot';
import { sessionUserId, workspaceAccount, type WorkspaceSession } from '../state';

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
 * draft. That notice shows once per start; only the same account's workspace
 * opening again while that notice is still on screen keeps it, as the same
 * notice: the client announces a session restored at start as a sign-in right
 * after the boot sequence opened the workspace.
 */
export function openWorkspace(app: App, session: WorkspaceSession, message?: string): void {
  const page = app.page;
  const account = sessionUserId(session);
  const again = page.uiState.kind === 'workspace' && workspaceAccount(page) === account;
  adoptAccount(app, account);
  const start = page.startNotice;
  if (start && start.shownIn === undefined) {
    showState(app, { kind: 'workspace', session, ...start.text });
    start.shownIn = page.notice;
    return;
  }
  if (start && again && start.shownIn === page.notice) {
    extendNotice(app, { kind: 'workspace', session, ...start.text });
    return;
  }
  page.startNotice = undefined;
  showState(app, { kind: 'workspace', session, ...(message === undefined ? {} : { message }) });
}
