// The project as the workspace holds it, the document made from it, and the
// name field.
import { trimWhiteSpace, type ProjectDocument } from '../../core';
import type { App } from '../app';
import { documentNamed, nameFieldText, type PageState } from '../state';
import { noteProjectChange } from './draft-saving';
import { historyOffer, recordStep } from './history-steps';
import { projectChanged } from './project-change';

/** A fresh document from the project state, always carrying the workflow settings. */
export function currentDocument(page: PageState): ProjectDocument {
  return documentNamed(page, page.projectName);
}

/** The name field's input: kept as typed, and in the draft, until the field is left. */
export function setProjectNameDraft(app: App, text: string): void {
  const offered = historyOffer(app.page);
  app.page.projectNameDraft = text;
  projectChanged(app, historyOffer(app.page) !== offered);
}

/**
 * Takes the name field's text into `projectName`, trimmed, as one undo step
 * when the name changes. Export and backup keep the earlier name when the
 * field is empty; a build takes it as it is.
 */
export function takeNameField(app: App, keepWhenEmpty: boolean): void {
  const page = app.page;
  const trimmed = trimWhiteSpace(nameFieldText(page));
  const typed = page.projectNameDraft !== undefined;
  const changed = trimmed !== page.projectName && (trimmed !== '' || !keepWhenEmpty);
  if (changed) {
    recordStep(page);
    page.projectName = trimmed;
  }
  page.projectNameDraft = undefined;
  if (typed || changed) noteProjectChange(app.drafts, page);
}

/**
 * The name field lost focus: its text becomes the name, as one step in the
 * order the user made it, and only when it differs from the name; a visit
 * that changes nothing records nothing and keeps the redo steps. An empty
 * field stays pending, so that export and backup still keep the earlier name.
 */
export function commitProjectName(app: App): void {
  const typed = app.page.projectNameDraft;
  if (typed === undefined || trimWhiteSpace(typed) === '') return;
  takeNameField(app, true);
  // The field shows the name as taken, trimmed.
  app.screen.render();
}
