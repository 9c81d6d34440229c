// One card per action: its head (number, name and description, findings,
// move and remove buttons) and its fields by type; a kept action's card is in
// kept-action-card.ts. Written without white space between tags:
// a long project has thousands of them, each one more node to build.
import { html, nothing } from 'lit-html';
import { live } from 'lit-html/directives/live.js';
import type { App } from '../../app/app';
import { setActionParam } from '../../app/project/editor';
import { commitFieldEdit } from '../../app/project/history';
import { fieldSentences } from '../../app/problems/marks';
import {
  conditionOf,
  findActionDefinition,
  implicitInputSource,
  KEPT_KIND,
  MENU_TITLE_PARAM,
  type ActionDefinition,
  type FieldDefinition,
  type ProjectAction,
} from '../../core';
import { helpMarkView } from '../help-mark';
import { chipFieldView, chipView, labelClicked, showsChips } from './chip-field';
import type { ActionPlaces } from './chip-dom';
import { cardView, problemTextView } from './card-head';
import { edited } from './edits';
import { keptActionCardView } from './kept-action-card';
import { rememberField, type FieldElement } from './insert-target';
import type { CardBlock } from './card-block';
import { fieldId, fieldProblemId, type CardPosition } from './card-position';
import { menuItemsView } from './menu-items';

/** "Required. Example: …. You can insert a saved variable here.", or the kind's description. */
export function fieldHelp(field: FieldDefinition, description: string): string {
  const parts = [
    field.required ? 'Required. ' : '',
    field.placeholder === undefined ? '' : `Example: ${field.placeholder}. `,
    field.variables ? 'You can insert a saved variable here.' : '',
  ];
  const help = parts.join('').trim();
  return help === '' ? description : help;
}

interface FieldContext {
  app: App;
  action: ProjectAction;
  position: CardPosition;
  places: ActionPlaces;
  field: FieldDefinition;
  id: string;
  help: string;
  /** The id of the sentences under a marked field; none when it is not marked. */
  problemId: string | undefined;
  /** The field shows the chip editor in place of an input. */
  chips: boolean;
}

/** Typing stores the value; see edits.ts for when the screen is drawn again. */
function stored({ app, action, position, field }: FieldContext) {
  return edited(app, (value) => setActionParam(app, action.id, field.key, value, position.index));
}

/** "Insert into field" puts the variable into the field clicked last. */
function focused(app: App) {
  return (event: FocusEvent) => {
    rememberField(app, event.target as FieldElement);
  };
}

/**
 * An empty input that takes the output of the action above shows that output
 * as a light chip, with a note saying so, until something is typed.
 */
function implicitInputView({ app, field, position, id }: FieldContext) {
  const source =
    field.implicitInput === true
      ? implicitInputSource(app.page.projectActions, position.index)
      : undefined;
  if (source === undefined) return undefined;
  const noteId = `${id}-implicit`;
  return {
    noteId,
    view: html`${chipView(source.output, source.index + 1, true)}<p class="implicit-note" id=${noteId}>Uses the output of the action above</p>`,
  };
}

// Values are bound with `live`: a field is written only when state holds
// something else than the field shows, so a render never sets older text or
// moves the caret of a field being typed into.
function fieldControl(context: FieldContext) {
  const { app, action, field, id, help, problemId } = context;
  const invalid = problemId === undefined ? nothing : 'true';
  const describedBy = problemId ?? nothing;
  const value = action.params[field.key] ?? '';
  if (field.type === 'select') {
    const options = field.options ?? [];
    // An opened If's older word, or no condition, shows as the condition it means.
    const kept =
      action.kind === 'if' && !options.includes(value) ? conditionOf(value)?.name : undefined;
    // A value no option holds shows the first option, as a new select would.
    const shown = options.includes(value) || kept !== undefined ? value : (options[0] ?? '');
    return html`<select id=${id} data-action-field=${field.key} data-action-id=${action.id} title=${help} aria-invalid=${invalid} aria-describedby=${describedBy} .value=${live(shown)} @change=${stored(context)} @focus=${focused(app)} @blur=${() => commitFieldEdit(app)}>${kept === undefined ? nothing : html`<option value=${value} selected>${kept}</option>`}${options.map((option) => html`<option value=${option} ?selected=${option === shown}>${option}</option>`)}</select>`;
  }
  const multiline = field.type === 'textarea';
  if (context.chips) {
    const { position, places } = context;
    const chipField = { app, action, position, places, key: field.key, multiline };
    const labelId = `${id}-label`;
    return chipFieldView(chipField, { id, labelId, help, invalid, describedBy }, value);
  }
  const implicit = value === '' ? implicitInputView(context) : undefined;
  // While the implicit chip shows, the placeholder is a space: the chip hides when it does.
  const placeholder = implicit === undefined ? (field.placeholder ?? field.label) : ' ';
  const described =
    implicit === undefined ? describedBy : [problemId, implicit.noteId].filter(Boolean).join(' ');
  const control = multiline
    ? html`<textarea id=${id} data-action-field=${field.key} data-action-id=${action.id} title=${help} aria-invalid=${invalid} aria-describedby=${described} placeholder=${placeholder} rows="3" .value=${live(value)} @input=${stored(context)} @focus=${focused(app)} @blur=${() => commitFieldEdit(app)}></textarea>`
    : html`<input type="text" id=${id} data-action-field=${field.key} data-action-id=${action.id} title=${help} aria-invalid=${invalid} aria-describedby=${described} placeholder=${placeholder} inputmode=${field.type === 'number' ? 'decimal' : 'text'} .value=${live(value)} @input=${stored(context)} @focus=${focused(app)} @blur=${() => commitFieldEdit(app)} />`;
  return implicit === undefined
    ? control
    : html`<div class="implicit-input">${control}${implicit.view}</div>`;
}

function fieldView(
  app: App,
  action: ProjectAction,
  definition: ActionDefinition,
  field: FieldDefinition,
  position: CardPosition,
  places: ActionPlaces,
) {
  const id = fieldId(position, field.key);
  const help = fieldHelp(field, definition.description);
  const sentences = fieldSentences(app.page, action.id, field.key);
  const problemId = sentences.length === 0 ? undefined : fieldProblemId(position, field.key);
  const chips =
    field.type !== 'select' && showsChips(action.params[field.key] ?? '', action.id, field.key);
  const context = { app, action, position, places, field, id, help, problemId, chips };
  return html`<div class=${field.type === 'textarea' ? 'field field-wide' : 'field'}><div class="field-label"><label for=${id} id=${`${id}-label`} @click=${chips ? labelClicked : nothing}>${field.label}</label>${helpMarkView(field.label, help)}</div>${fieldControl(context)}${problemId === undefined ? nothing : problemTextView(problemId, sentences)}</div>`;
}

export function actionCardView(
  app: App,
  action: ProjectAction,
  position: CardPosition,
  block: CardBlock,
  places: ActionPlaces,
  keepFields: boolean,
) {
  if (action.kind === KEPT_KIND) {
    return keptActionCardView(app, action, position, block, keepFields);
  }
  const definition = findActionDefinition(action.kind);
  // Only an old project file can bring an unknown kind; it has no card but
  // still counts, in the cards' numbers too.
  if (!definition) return html`<li class="no-card" aria-hidden="true"></li>`;
  // An If whose condition compares with nothing shows no value to compare with.
  const fields =
    action.kind === 'if' && conditionOf(action.params.condition ?? '')?.takesValue === false
      ? definition.fields.filter((field) => field.key !== 'value')
      : definition.fields;
  // A menu case is titled with its item.
  const name =
    action.kind === 'menu-case' ? (action.params[MENU_TITLE_PARAM] ?? '') : definition.name;
  const title = html`<strong>${name}</strong><p>${definition.description}</p>`;
  const body = () =>
    html`${fields.length === 0 ? nothing : html`<div class="field-grid">${fields.map((field) => fieldView(app, action, definition, field, position, places))}</div>`}${action.kind === 'menu' ? menuItemsView(app, action, position) : nothing}`;
  return cardView(app, action, position, block, 'action-card', title, body, keepFields);
}
