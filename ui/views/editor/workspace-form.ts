// The workspace form: toolbar, name, workflow selects, the action picker,
// the variable toolbar, the action cards and the build bar.
import { definedVariables } from '../../app/editor';
import { nameFieldText } from '../../app/project';
import type { PageState } from '../../app/state';
import { ACTION_CATEGORIES, ActionCatalogue } from '../../core';
import { escapeHtml } from '../escape';
import { helpMarkMarkup } from '../help-mark';
import { actionCardMarkup } from './action-card';
import { projectToolbarMarkup, signButtonMarkup } from './project-toolbar';

function labelled(id: string, label: string, help: string): string {
  return `<div class="field-label"><label for="${id}">${escapeHtml(label)}</label>${helpMarkMarkup(label, help)}</div>`;
}

function optionMarkup(value: string, text: string, selected: boolean): string {
  return `<option value="${escapeHtml(value)}"${selected ? ' selected' : ''}>${escapeHtml(text)}</option>`;
}

/** One group per category in catalogue order, each with its kinds in catalogue order. */
function actionPickerMarkup(): string {
  const groups = ACTION_CATEGORIES.map((category) => {
    const options = ActionCatalogue.filter((definition) => definition.category === category)
      .map((definition) => optionMarkup(definition.kind, definition.name, false))
      .join('');
    return `<optgroup label="${escapeHtml(category)}">${options}</optgroup>`;
  }).join('');
  return `<select id="new-action-kind" aria-label="Action type">${groups}</select>`;
}

function variableToolbarMarkup(page: PageState): string {
  const names = definedVariables(page);
  if (names.length === 0) {
    return '<p class="variable-hint">Add a Set Variable action to reuse values later in the stack.</p>';
  }
  const options = names.map((name) => optionMarkup(name, name, false)).join('');
  return `<div class="variable-toolbar">
    <label for="variable-picker">Insert variable</label>
    <select id="variable-picker">${options}</select>
    <button type="button" class="secondary-button" id="insert-variable-button">Insert into field</button>
  </div>`;
}

function actionListMarkup(page: PageState): string {
  const actions = page.projectActions;
  if (actions.length === 0) return '<div class="empty-actions">Add an action to begin.</div>';
  const cards = actions.map((action, index) => actionCardMarkup(action, index, actions.length));
  return `<ol class="action-list">${cards.join('')}</ol>`;
}

export function workspaceFormMarkup(page: PageState): string {
  const count = page.projectActions.length;
  const workflow = page.projectWorkflow;
  return `<form id="shortcut-form" class="shortcut-form" novalidate>
    ${projectToolbarMarkup(count, page.localWorkspace, page.cloudSavedAt !== undefined)}
    <div class="field">
      ${labelled('shortcut-name', 'Shortcut name', 'The name that will appear in Apple Shortcuts on your iPhone.')}
      <input id="shortcut-name" name="name" type="text" maxlength="100" autocomplete="off" value="${escapeHtml(nameFieldText(page))}" />
    </div>
    <div class="field-grid">
      <div class="field">
        ${labelled('workflow-input-type', 'Receives input', 'Choose Text when the shortcut should accept a message or other text from Share Sheet or an automation.')}
        <select id="workflow-input-type">
          ${optionMarkup('Nothing', 'Nothing', workflow.inputType === 'Nothing')}
          ${optionMarkup('Text', 'Text', workflow.inputType === 'Text')}
        </select>
      </div>
      <div class="field">
        ${labelled('workflow-share-sheet', 'iPhone access', 'Share Sheet lets you send selected text into this shortcut from apps such as Messages, Safari, and Notes.')}
        <select id="workflow-share-sheet">
          ${optionMarkup('no', 'Run normally or by automation', !workflow.showInShareSheet)}
          ${optionMarkup('yes', 'Show in Share Sheet', workflow.showInShareSheet)}
        </select>
      </div>
    </div>
    <div class="actions-heading">
      <div class="heading-text"><span class="field-label">Actions</span> <span class="small">${count} in this shortcut</span></div>
      ${actionPickerMarkup()}
      <button type="button" class="secondary-button" id="add-action-button">+ Add action</button>
    </div>
    ${variableToolbarMarkup(page)}
    ${actionListMarkup(page)}
    <div class="build-bar">
      <div class="build-bar-text">
        <strong>Finished editing?</strong>
        <span class="small">Validate locally first, then sign for iPhone when it’s ready.</span>
      </div>
      <button type="submit" class="secondary-button" data-build-mode="validate">Validate</button>
      ${signButtonMarkup(page.localWorkspace)}
    </div>
  </form>`;
}
