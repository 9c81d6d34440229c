// The project as the workspace holds it, the document made from it, and the
// name field.
import { createProject, trimWhiteSpace, type ProjectDocument } from '../../core';
import type { App } from '../app';
import { noteProjectChange } from './draft-saving';
import { recordStep } from './history-steps';
import { recheckProblems } from '../problems/marks';
import type { PageState } from '../state';

/** A fresh document from the project state, always carrying the workflow settings. */
export function currentDocument(page: PageState): ProjectDocument {
  return createProject(page.projectName, page.projectActions, page.projectWorkflow);
}

/** The text the name field shows: what was typed, else the project's name. */
export function nameFieldText(page: PageState): string {
  return page.projectNameDraft ?? page.projectName;
}

/**
 * The name field's input: kept as typed, and in the draft, until the field is
 * left. True when it changed a build's marks.
 */
export function setProjectNameDraft(page: PageState, text: string): boolean {
  page.projectNameDraft = text;
  noteProjectChange(page);
  return recheckProblems(page);
}

/**
 * Takes the name field's text into `projectName`, trimmed, as one undo step
 * when the name changes. Export and backup keep the earlier name when the
 * field is empty; a build takes it as it is.
 */
export function takeNameField(page: PageState, keepWhenEmpty: boolean): void {
  const trimmed = trimWhiteSpace(nameFieldText(page));
  const typed = page.projectNameDraft !== undefined;
  const changed = trimmed !== page.projectName && (trimmed !== '' || !keepWhenEmpty);
  if (changed) {
    recordStep(page);
    page.projectName = trimmed;
  }
  page.projectNameDraft = undefined;
  if (typed || changed) noteProjectChange(page);
}

/** Typed text that leaving the name field would take as a new name. */
export function hasPendingName(page: PageState): boolean {
  const typed = page.projectNameDraft === undefined ? '' : trimWhiteSpace(page.projectNameDraft);
  return typed !== '' && typed !== page.projectName;
}

/**
 * The name field lost focus: its text becomes the name, as one step. An empty
 * field stays pending, so that export and backup still keep the earlier name.
 */
export function commitProjectName(app: App): void {
  const typed = app.page.projectNameDraft;
  if (typed === undefined || trimWhiteSpace(typed) === '') return;
  takeNameField(app.page, true);
}
