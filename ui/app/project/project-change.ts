// Every change of the project goes through here: its undo step first, holding
// the project just before it, then the change, then `projectChanged`.
import type { App } from '../app';
import { recheckProblems } from '../problems/marks';
import type { PageState } from '../state';
import { noteProjectChange } from './draft-saving';
import { historyOffer, recordFieldEdit, recordStep } from './history-steps';

/** A step of its own, or typing into one field of one action, which continues its step. */
export type StepKind = 'step' | { readonly actionId: string; readonly key: string };

/**
 * Makes one change of the project as one undo step. A change that a field
 * already shows (`redraw` false) draws the screen only when it shows
 * elsewhere too: in a build's marks, or in what undo and redo offer.
 */
export function changeProject(
  app: App,
  step: StepKind,
  change: (page: PageState) => void,
  redraw = true,
): void {
  const page = app.page;
  const offered = historyOffer(page);
  if (step === 'step') recordStep(page);
  else recordFieldEdit(page, step.actionId, step.key);
  change(page);
  projectChanged(app, redraw || historyOffer(page) !== offered);
}

/**
 * After the project or the name field's text changed: the draft is saved,
 * the marks are checked again while a build's are live, and the screen is
 * drawn again when `redraw` asks or the marks moved.
 */
export function projectChanged(app: App, redraw: boolean): void {
  noteProjectChange(app.drafts, app.page);
  const marksChanged = recheckProblems(app.page);
  if (redraw || marksChanged) app.screen.render();
}
