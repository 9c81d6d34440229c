// The workspace card: heading, notices, the project, and the way out.
import type { PageState, UiState } from '../app/state';
import { findActionDefinition } from '../core';
import { escapeHtml } from './escape';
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
    ${projectSummaryMarkup(page)}
    <button type="button" class="text-button wide" id="workspace-sign-out-button">${page.localWorkspace ? 'Back to start' : 'Sign out'}</button>
  </section>`;
}

function projectSummaryMarkup(page: PageState): string {
  const count = page.projectActions.length;
  const cards = page.projectActions
    .map((action, index) => {
      const definition = findActionDefinition(action.kind);
      const name = definition?.name ?? action.kind;
      return `<li class="action-card"><span class="step-number">${index + 1}</span><strong>${escapeHtml(name)}</strong></li>`;
    })
    .join('');
  return `<div class="project-summary">
    <h3>${escapeHtml(page.projectName)}</h3>
    <p class="small">${count === 1 ? '1 action' : `${count} actions`}</p>
    <ol class="action-list">${cards}</ol>
  </div>`;
}
