// Editing the project: actions, their fields, the workflow settings and
// variable references. Typing stores values without a re-render. Every edit
// checks the project again while a build's marks are live; an edit that does
// not re-render says whether the marks changed.
import { trackOncePerVersion } from '../cloud/analytics';
import { createAction, findActionDefinition, outputVariableField, trimWhiteSpace } from '../core';
import { showNotice, type App } from './app';
import { recheckProblems } from './problem-marks';
import type { PageState } from './state';

export const INSERT_TARGET_ERROR =
  'Click the field where you want the variable, then select Insert into field.';

export function addAction(app: App, kind: string): void {
  const action = createAction(kind);
  const page = app.page;
  if (kind === 'set-variable') {
    const existing = page.projectActions.filter((a) => a.kind === 'set-variable').length;
    action.params.name = `Variable ${existing + 1}`;
  } else if (kind === 'open-url') {
    action.params.url = 'https://';
  }
  page.projectActions = [...page.projectActions, action];
  recheckProblems(page);
  trackOncePerVersion(app.cloud, 'first_action_added', { action_type: kind });
  app.screen.render();
}

export function removeAction(app: App, id: string): void {
  app.page.projectActions = app.page.projectActions.filter((action) => action.id !== id);
  recheckProblems(app.page);
  app.screen.render();
}

export function moveAction(app: App, id: string, direction: -1 | 1): void {
  const actions = app.page.projectActions;
  const from = actions.findIndex((action) => action.id === id);
  const to = from + direction;
  if (from < 0 || to < 0 || to >= actions.length) return;
  const moved = [...actions];
  [moved[from], moved[to]] = [moved[to], moved[from]];
  app.page.projectActions = moved;
  recheckProblems(app.page);
  app.screen.render();
}

/** Typing or a choice in an action's field; true when the marks changed. */
export function setActionParam(page: PageState, id: string, key: string, value: string): boolean {
  const action = page.projectActions.find((candidate) => candidate.id === id);
  if (!action) return false;
  action.params[key] = value;
  return recheckProblems(page);
}

/** Typing in the name field, kept as a draft until a build, export or backup takes it. */
export function setNameField(page: PageState, text: string): boolean {
  page.projectNameDraft = text;
  return recheckProblems(page);
}

export function setInputType(page: PageState, value: string): boolean {
  page.projectWorkflow.inputType = value;
  return recheckProblems(page);
}

export function setShowInShareSheet(page: PageState, value: string): boolean {
  page.projectWorkflow.showInShareSheet = value === 'yes';
  return recheckProblems(page);
}

/** The variables defined so far, in action order; empty names skipped, repeats kept. */
export function definedVariables(page: PageState): string[] {
  const names: string[] = [];
  for (const action of page.projectActions) {
    const definition = findActionDefinition(action.kind);
    const field = definition && outputVariableField(definition);
    const name = field === undefined ? '' : trimWhiteSpace(action.params[field] ?? '');
    if (name !== '') names.push(name);
  }
  return names;
}

/** Puts "{{name}}" at the caret of the last focused text field, replacing its selection. */
export function insertVariable(app: App, name: string): void {
  const field = app.page.lastFocusedField;
  if (name === '' || !field || !field.isConnected) {
    showNotice(app, undefined, INSERT_TARGET_ERROR);
    return;
  }
  if (!(field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement)) return;
  const token = `{{${name}}}`;
  const start = field.selectionStart ?? field.value.length;
  const end = field.selectionEnd ?? start;
  field.setRangeText(token, start, end, 'end');
  field.dispatchEvent(new Event('input', { bubbles: true }));
  field.focus();
}
