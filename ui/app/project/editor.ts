// Editing the project: actions, their fields, the workflow settings and
// variable references. Typing stores values without a re-render. Each change
// records its undo step first and replaces what it changes, never changing
// it in place (see project-snapshot.ts), then has the draft saved. Every edit
// checks the project again while a build's marks are live; an edit that does
// not re-render says whether the marks changed.
import { trackOncePerVersion } from '../../cloud/analytics';
import {
  createAction,
  findActionDefinition,
  outputVariableField,
  trimWhiteSpace,
  type ProjectAction,
  type WorkflowSettings,
} from '../../core';
import { showNotice, type App } from '../app';
import { noteProjectChange } from './draft-saving';
import { recordFieldEdit, recordStep } from './history-steps';
import { recheckProblems } from '../problems/marks';
import type { PageState } from '../state';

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
  recordStep(page);
  page.projectActions = [...page.projectActions, action];
  recheckProblems(page);
  trackOncePerVersion(app.cloud, 'first_action_added', { action_type: kind });
  app.screen.render();
  noteProjectChange(page);
}

/**
 * Where the action a card shows is: at the card's place while that holds the
 * id, else the first action with the id. A file may repeat an id, and an edit
 * of one card must never reach its twin.
 */
function placeOf(actions: readonly ProjectAction[], id: string, place?: number): number {
  return place !== undefined && actions[place]?.id === id
    ? place
    : actions.findIndex((action) => action.id === id);
}

export function removeAction(app: App, id: string, place?: number): void {
  const page = app.page;
  const at = placeOf(page.projectActions, id, place);
  if (at < 0) return;
  recordStep(page);
  page.projectActions = page.projectActions.filter((_, index) => index !== at);
  recheckProblems(page);
  app.screen.render();
  noteProjectChange(page);
}

export function moveAction(app: App, id: string, direction: -1 | 1, place?: number): void {
  const actions = app.page.projectActions;
  const from = placeOf(actions, id, place);
  const to = from + direction;
  if (from < 0 || to < 0 || to >= actions.length) return;
  const moved = [...actions];
  [moved[from], moved[to]] = [moved[to], moved[from]];
  recordStep(app.page);
  app.page.projectActions = moved;
  recheckProblems(app.page);
  app.screen.render();
  noteProjectChange(app.page);
}

/**
 * A field's input. Typing into one text field continues one step; each change
 * of a select field is a step of its own. True when the marks changed.
 */
export function setActionParam(
  page: PageState,
  id: string,
  key: string,
  value: string,
  place?: number,
): boolean {
  const index = placeOf(page.projectActions, id, place);
  const action = page.projectActions[index];
  if (!action || action.params[key] === value) return false;
  const field = findActionDefinition(action.kind)?.fields.find((entry) => entry.key === key);
  if (field?.type === 'select') recordStep(page);
  else recordFieldEdit(page, id, key);
  const actions = [...page.projectActions];
  // A computed key defines an own member, so a "__proto__" param stays plain data.
  actions[index] = { ...action, params: { ...action.params, [key]: value } };
  page.projectActions = actions;
  noteProjectChange(page);
  return recheckProblems(page);
}

function setWorkflow<Key extends 'inputType' | 'showInShareSheet'>(
  page: PageState,
  key: Key,
  value: WorkflowSettings[Key],
): boolean {
  if (page.projectWorkflow[key] === value) return false;
  recordStep(page);
  page.projectWorkflow = { ...page.projectWorkflow, [key]: value };
  noteProjectChange(page);
  return recheckProblems(page);
}

export function setInputType(page: PageState, value: string): boolean {
  return setWorkflow(page, 'inputType', value);
}

export function setShowInShareSheet(page: PageState, value: string): boolean {
  return setWorkflow(page, 'showInShareSheet', value === 'yes');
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
