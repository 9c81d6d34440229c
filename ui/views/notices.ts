// Notices (success, warning, error) and bringing one into view.
import { html, nothing } from 'lit-html';
import type { App } from '../app/app';
import { NOTICE_LINES_SHOWN, noticeLines, showAllProblems } from '../app/problems/notice';
import type { UiState } from '../app/state';

export type NoticeKind = 'success' | 'warning' | 'error';

const ROLES: Record<NoticeKind, string> = { success: 'status', warning: 'status', error: 'alert' };

/** Warnings and errors can take focus, so `revealNotice` can move the keyboard to them. */
export function noticeView(kind: NoticeKind, text: string) {
  return html`<div class="notice ${kind}" role=${ROLES[kind]} tabindex=${kind === 'success' ? nothing : '-1'}>${text}</div>`;
}

/**
 * A failed build's notice: its lead-in, then one finding a line. Lines past
 * the first few stay in the notice, hidden until asked for, so its words are
 * the whole message's words.
 */
export function errorNoticeView(app: App, state: Extract<UiState, { kind: 'workspace' }>) {
  const shown = noticeLines(state);
  if (shown === undefined || state.errorLines === undefined)
    return state.error === undefined ? nothing : noticeView('error', state.error);
  const lines = state.errorLines.lines;
  const buttons = [
    shown.showAllLabel === undefined
      ? nothing
      : html`<button type="button" class="secondary-button" id="show-all-problems-button" @click=${(event: Event) => showAllLines(app, event)}>${shown.showAllLabel}</button>`,
    app.page.problems.all.length === 0
      ? nothing
      : html`<button type="button" class="secondary-button" id="show-first-problem-button" @click=${showFirstProblem}>Show first problem</button>`,
  ];
  return html`<div class="notice error problems-notice" role="alert" tabindex="-1"><p>${shown.lead}</p><ul class="problem-lines">${lines.map((line, index) => html`<li ?hidden=${index >= shown.lines.length} tabindex=${index === NOTICE_LINES_SHOWN ? '-1' : nothing}> ${line}</li>`)}</ul></div>${buttons.every((button) => button === nothing) ? nothing : html`<div class="notice-buttons">${buttons}</div>`}`;
}

/** Every field marked by a build's findings, in the order of the page. */
export function markedFields(root: ParentNode): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>('[aria-invalid="true"]')];
}

/**
 * "Show all <n> problems" goes with the cut it ends: the keyboard goes on
 * from the first line it brings, inside the same notice.
 */
function showAllLines(app: App, event: Event): void {
  const card = (event.currentTarget as HTMLElement).closest('.workspace-card');
  showAllProblems(app);
  card
    ?.querySelector<HTMLElement>(`.problem-lines > li:nth-child(${NOTICE_LINES_SHOWN + 1})`)
    ?.focus();
}

function showFirstProblem(event: Event): void {
  const form = (event.currentTarget as HTMLElement).closest('.workspace-card');
  const first = form ? markedFields(form)[0] : undefined;
  first?.scrollIntoView({ block: 'center' });
  first?.focus({ preventScroll: true });
}

/** Scrolls the workspace card into view, then focuses its first error or warning. */
export function revealNotice(root: ParentNode): void {
  requestAnimationFrame(() => {
    root.querySelector('.workspace-card')?.scrollIntoView({ behavior: 'smooth', block: 'start' });
    root
      .querySelector<HTMLElement>('.notice.error, .notice.warning')
      ?.focus({ preventScroll: true });
  });
}
