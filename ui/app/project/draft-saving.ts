// Saving the draft after changes: once the changes pause, and never later than
// a set time after the first unsaved one, so typing a word saves once, not
// once per key. Writes go out one after another, so an older draft never
// lands after a newer one.
import { draftText } from './draft-format';
import type { DraftStore } from './draft-store';
import type { PageState } from '../state';

/** A pause in changes this long saves the draft. */
export const DRAFT_PAUSE_MS = 400;
/** The latest a change is saved, however the changes go on. */
export const DRAFT_LATEST_MS = 800;

/** The running page's draft writer; it lives beside the state, not in it. */
export interface DraftSaving {
  /** None until the draft at start was read, or when it could not be kept aside. */
  store: DraftStore | undefined;
  timer: ReturnType<typeof setTimeout> | undefined;
  /** When the oldest unsaved change was made. */
  firstChangeAt: number;
  /** The write in progress, or the last one. */
  writing: Promise<void>;
}

export function idleDraftSaving(): DraftSaving {
  return { store: undefined, timer: undefined, firstChangeAt: 0, writing: Promise.resolve() };
}

/** Called after every change to the project or the name field's text. */
export function noteProjectChange(saving: DraftSaving, page: PageState, now = Date.now()): void {
  if (!saving.store) return;
  if (saving.timer === undefined) saving.firstChangeAt = now;
  else clearTimeout(saving.timer);
  const wait = Math.min(DRAFT_PAUSE_MS, saving.firstChangeAt + DRAFT_LATEST_MS - now);
  saving.timer = setTimeout(() => void saveDraftNow(saving, page), Math.max(0, wait));
}

/**
 * Saves what is on screen now, after any write in progress. A failed write is
 * not shown: the next change tries again, and there is nothing the user could
 * do about it meanwhile.
 */
export function saveDraftNow(saving: DraftSaving, page: PageState): Promise<void> {
  const store = saving.store;
  if (saving.timer !== undefined) clearTimeout(saving.timer);
  saving.timer = undefined;
  if (!store) return saving.writing;
  saving.writing = saving.writing.then(() => store.save(draftText(page))).catch(() => undefined);
  return saving.writing;
}

/** Stops saving for this page: its pending change is dropped. */
export function stopDraftSaving(saving: DraftSaving): void {
  if (saving.timer !== undefined) clearTimeout(saving.timer);
  saving.timer = undefined;
  saving.store = undefined;
}
