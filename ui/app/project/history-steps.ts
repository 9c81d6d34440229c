// The history of the project's steps, and how a change records one. A step
// holds the project just before the change it stands for; typing into one
// field is one step until the field loses focus or the typing pauses for a
// second.
import { hasPendingName, type PageState } from '../state';
import { takeSnapshot } from './project-snapshot';

/** Steps kept for undo; the oldest go first. */
export const HISTORY_LIMIT = 200;

/** A pause in typing this long ends the field's step. */
export const EDIT_PAUSE_MS = 1000;

/** Records the project as it is now, before a change that is one step. Drops the redo steps. */
export function recordStep(page: PageState): void {
  const history = page.history;
  history.openEdit = undefined;
  history.past.push(takeSnapshot(page));
  if (history.past.length > HISTORY_LIMIT)
    history.past.splice(0, history.past.length - HISTORY_LIMIT);
  history.future = [];
}

/**
 * Before a change to one field of one action: the first change, or one after
 * another field or a pause, starts a step; the rest continue it.
 */
export function recordFieldEdit(
  page: PageState,
  actionId: string,
  key: string,
  now = Date.now(),
): void {
  const open = page.history.openEdit;
  if (open?.actionId === actionId && open.key === key && now - open.lastAt < EDIT_PAUSE_MS) {
    open.lastAt = now;
    return;
  }
  recordStep(page);
  page.history.openEdit = { actionId, key, lastAt: now };
}

/** A lineage number for a project that an import or "New project" brings in. */
export function newLineage(page: PageState): number {
  page.history.lineages += 1;
  return page.history.lineages;
}

export function canUndo(page: PageState): boolean {
  return page.history.past.length > 0 || hasPendingName(page);
}

export function canRedo(page: PageState): boolean {
  return page.history.future.length > 0;
}

/** Whether undo and redo are offered; a change of it must show on the buttons. */
export function historyOffer(page: PageState): string {
  return `${canUndo(page)} ${canRedo(page)}`;
}
