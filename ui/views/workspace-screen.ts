// The workspace card: heading, notices, the project, and the way out.
import { html, nothing } from 'lit-html';
import { keyed } from 'lit-html/directives/keyed.js';
import type { App } from '../app/app';
import { signOutOrLeave } from '../app/session/sign-in';
import { inLocalWorkspace, type UiState } from '../app/state';
import { leaveLocalWorkspaceToSignIn } from '../app/session/transitions';
import { buildListView, deleteBuildDialogView } from './editor/build-list';
import { phoneLinkPanelView } from './editor/phone-link-panel';
import { workspaceFormView } from './editor/workspace-form';
import { errorNoticeView, noticeView } from './notices';

type WorkspaceState = Extract<UiState, { kind: 'workspace' }>;

function localWorkspaceView(app: App) {
  return html`<div class="notice success local-workspace-notice">
    <p>Build, edit, save, reopen, and validate without an account.</p>
    <button type="button" class="primary-button wide" id="local-sign-in-button" @click=${() => leaveLocalWorkspaceToSignIn(app)}>Sign in to sign and send to iPhone</button>
  </div>`;
}

/** While a file is dragged over the window. */
function dropHintView() {
  return html`<div class="drop-hint" aria-hidden="true"><p>Drop a Flowkiln project or a shortcut file anywhere to open it</p></div>`;
}

// The notices are keyed by the notice's number: a new notice is a new element,
// as a new announcement, while other renders and a notice that grows keep it.
export function workspaceScreenView(app: App, state: WorkspaceState) {
  const local = inLocalWorkspace(app.page);
  return html`<section class="card workspace-card">
    <div class="workspace-heading">
      <p class="kicker">iPhone Shortcut workspace</p>
      <h2>Build on Windows</h2>
    </div>
    <p class="lead">Create an Apple Shortcut, validate every action, then prepare it for signing and transfer to iPhone.</p>
    ${local ? localWorkspaceView(app) : nothing}
    ${keyed(
      app.page.notice,
      html`${state.message === undefined ? nothing : noticeView('success', state.message)}
    ${state.warning === undefined ? nothing : noticeView('warning', state.warning)}
    ${errorNoticeView(app, state)}`,
    )}
    ${phoneLinkPanelView(app)}
    ${workspaceFormView(app)}
    ${buildListView(app)}
    <button type="button" class="text-button wide" id="workspace-sign-out-button" @click=${() => void signOutOrLeave(app)}>${local ? 'Back to start' : 'Sign out'}</button>
  </section>
  ${deleteBuildDialogView(app)}
  ${app.page.fileDragOver ? dropHintView() : nothing}`;
}
