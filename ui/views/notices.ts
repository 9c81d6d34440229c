// Notices (success, warning, error) and bringing one into view.
import { html, nothing } from 'lit-html';

export type NoticeKind = 'success' | 'warning' | 'error';

const ROLES: Record<NoticeKind, string> = { success: 'status', warning: 'status', error: 'alert' };

/** Warnings and errors can take focus, so `revealNotice` can move the keyboard to them. */
export function noticeView(kind: NoticeKind, text: string) {
  return html`<div class="notice ${kind}" role=${ROLES[kind]} tabindex=${kind === 'success' ? nothing : '-1'}>${text}</div>`;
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
