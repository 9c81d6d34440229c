// A failed build's notice in lines: the lead-in, then one finding a line, a
// long list cut to its first lines until the user asks for all of them.
import { extendNotice, type App } from '../app';
import type { UiState } from '../state';

/** Lines a long list shows before "Show all <n> problems". */
export const NOTICE_LINES_SHOWN = 5;

export interface NoticeLines {
  lead: string;
  /** The lines to show. */
  lines: readonly string[];
  /** The label of the button that shows the rest; absent when every line shows. */
  showAllLabel?: string;
}

/** What the workspace's error notice shows in lines; undefined for a notice of one paragraph. */
export function noticeLines(state: UiState): NoticeLines | undefined {
  if (state.kind !== 'workspace' || state.errorLines === undefined) return undefined;
  const { lead, lines, showAll } = state.errorLines;
  if (showAll === true || lines.length <= NOTICE_LINES_SHOWN) return { lead, lines };
  return {
    lead,
    lines: lines.slice(0, NOTICE_LINES_SHOWN),
    showAllLabel: `Show all ${lines.length} problems`,
  };
}

/** "Show all <n> problems": the same notice shows every line. */
export function showAllProblems(app: App): void {
  const state = app.page.uiState;
  if (state.kind !== 'workspace' || state.errorLines === undefined) return;
  extendNotice(app, { ...state, errorLines: { ...state.errorLines, showAll: true } });
}
