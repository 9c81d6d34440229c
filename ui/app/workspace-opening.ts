// Opening the workspace: the cloud row link follows its account, and the
// first workspace after start says what became of the draft.
import { showState, type App } from './app';
import { noteProjectChange } from './draft-saving';
import type { ProjectSnapshot } from './project-snapshot';
import type { PageState, WorkspaceSession } from './state';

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

/** Shows the workspace with `message`, or with the start's notice about the draft once. */
export function openWorkspace(app: App, session: WorkspaceSession, message?: string): void {
  const page = app.page;
  adoptAccount(page, 'local' in session ? undefined : session.user.id);
  const notice = page.startNotice ?? (message === undefined ? {} : { message });
  page.startNotice = undefined;
  showState(app, { kind: 'workspace', session, ...notice });
}
