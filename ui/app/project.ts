// The project as the workspace holds it, and the document made from it.
import { createProject, trimWhiteSpace, type ProjectDocument } from '../core';
import type { PageState } from './state';

/** A fresh document from the project state, always carrying the workflow settings. */
export function currentDocument(page: PageState): ProjectDocument {
  return createProject(page.projectName, page.projectActions, page.projectWorkflow);
}

/** The text the name field shows: what was typed, else the project's name. */
export function nameFieldText(page: PageState): string {
  return page.projectNameDraft ?? page.projectName;
}

/**
 * Takes the name field's text into `projectName`, trimmed. Export and backup
 * keep the earlier name when the field is empty; a build takes it as it is.
 */
export function takeNameField(page: PageState, keepWhenEmpty: boolean): void {
  const trimmed = trimWhiteSpace(nameFieldText(page));
  if (trimmed !== '' || !keepWhenEmpty) page.projectName = trimmed;
  page.projectNameDraft = undefined;
}
