// Replacing the whole project (an import, "New project"): one undo step that
// brings the previous project back whole, its cloud row link included.
import { createSampleProject, defaultWorkflowSettings, type ProjectDocument } from '../../core';
import { showState, type App } from '../app';
import { clearProblems } from '../problems/marks';
import { noteProjectChange } from './draft-saving';
import { newLineage, recordStep } from './history-steps';
import { setCloudLinkFields } from './project-snapshot';

export const NEW_PROJECT_MESSAGE = 'Started a new project. Undo brings the previous one back.';

/** The document becomes the project, without a cloud row; the workspace shows `message`. */
export function replaceProject(app: App, document: ProjectDocument, message: string): void {
  const page = app.page;
  recordStep(page);
  page.projectName = document.name;
  page.projectNameDraft = undefined;
  page.projectActions = document.actions;
  page.projectWorkflow = document.workflow ?? defaultWorkflowSettings();
  page.projectKeptWorkflow = document.keptWorkflow;
  setCloudLinkFields(page, undefined);
  page.lineage = newLineage(page);
  // A new project is not judged before its first build.
  clearProblems(page);
  const current = page.uiState;
  if (current.kind === 'workspace') {
    showState(app, { kind: 'workspace', session: current.session, message });
  } else {
    // The project is replaced all the same; the screen stays where the user went.
    app.screen.render();
  }
  noteProjectChange(app.drafts, page);
}

/** "New project": the sample project with the default workflow settings. */
export function newProject(app: App): void {
  replaceProject(app, createSampleProject(), NEW_PROJECT_MESSAGE);
}
