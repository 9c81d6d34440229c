// Notices (success, warning, error) and bringing one into view.
import { escapeHtml } from './escape';

export type NoticeKind = 'success' | 'warning' | 'error';

const ROLES: Record<NoticeKind, string> = { success: 'status', warning: 'status', error: 'alert' };

/** Warnings and errors can take focus, so `revealNotice` can move the keyboard to them. */
export function noticeMarkup(kind: NoticeKind, text: string, extraClass = ''): string {
  const focusable = kind === 'success' ? '' : ' tabindex="-1"';
  const classes = ['notice', kind, extraClass].filter(Boolean).join(' ');
  return `<div class="${classes}" role="${ROLES[kind]}"${focusable}>${escapeHtml(text)}</div>`;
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
