// The history of the project's steps, and how a change records one. A step
// holds the project just before the change it stands for; typing into one
// field is one step until the field loses focus or the typing pauses for a
// second.
import { takeSnapshot, type ProjectSnapshot } from './project-snapshot';
import type { PageState } from '../state';

/** Steps kept for undo; the oldest go first. */
export const HISTORY_LIMIT = 200;

/** A pause in typing this long ends the field's step. */
export const EDIT_PAUSE_MS = 1000;

interface OpenEdit {
  actionId: string;
  key: string;
  lastAt: number;
}

export interface ProjectHistory {
  /** The project before each step, oldest first. */
  past: ProjectSnapshot[];
  /** The project after each undone step, the next to redo last. */
  future: ProjectSnapshot[];
  /** The field being typed into, whose step is already recorded. */
  openEdit: OpenEdit | undefined;
  /** The last project lineage number given out. */
  lineages: number;
}

export function emptyHistory(): ProjectHistory {
  return { past: [], future: [], openEdit: undefined, lineages: 0 };
}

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
