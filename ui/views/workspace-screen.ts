// The workspace card: heading, notices, the project, and the way out.
import type { PageState, UiState } from '../app/state';
import { workspaceFormMarkup } from './editor/workspace-form';
import { noticeMarkup } from './notices';

type WorkspaceState = Extract<UiState, { kind: 'workspace' }>;

export function workspaceScreenMarkup(state: WorkspaceState, page: PageState): string {
  const local = page.localWorkspace
    ? `<div class="notice success local-workspace-notice">
      <p>Build, edit, save, reopen, and validate without an account.</p>
      <button type="button" class="primary-button wide" id="local-sign-in-button">Sign in to sign and send to iPhone</button>
    </div>`
    : '';
  return `<section class="card workspace-card">
    <div class="workspace-heading">
      <p class="kicker">iPhone Shortcut workspace</p>
      <h2>Build on Windows</h2>
    </div>
    <p class="lead">Create an Apple Shortcut, validate every action, then prepare it for signing and transfer to iPhone.</p>
    ${local}
    ${state.message === undefined ? '' : noticeMarkup('success', state.message)}
    ${state.warning === undefined ? '' : noticeMarkup('warning', state.warning)}
    ${state.error === undefined ? '' : noticeMarkup('error', state.error)}
    ${workspaceFormMarkup(page)}
    <button type="button" class="text-button wide" id="workspace-sign-out-button">${page.localWorkspace ? 'Back to start' : 'Sign out'}</button>
  </section>`;
}
