// One card per action: its number, name and description, its fields by type,
// and the move and remove buttons. Written without white space between tags:
// a long project has thousands of them, each one more node to build.
import { html, nothing } from 'lit-html';
import { live } from 'lit-html/directives/live.js';
import type { App } from '../../app/app';
import { moveAction, removeAction, setActionParam } from '../../app/project/editor';
import { commitFieldEdit } from '../../app/project/history';
import { actionProblemCountText, cardSentences, fieldSentences } from '../../app/problems/marks';
import {
  conditionOf,
  findActionDefinition,
  MENU_TITLE_PARAM,
  type ActionDefinition,
  type FieldDefinition,
  type ProjectAction,
} from '../../core';
import { helpMarkView } from '../help-mark';
import { edited } from './edits';
import { rememberField, type FieldElement } from './insert-target';
import type { CardBlock } from './card-block';
import { startCardDrag } from './card-drag';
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
  /** The card's place: the card is drawn again whenever it changes. */
  index: number;
  field: FieldDefinition;
  id: string;
  help: string;
  /** The id of the sentences under a marked field; none when it is not marked. */
  problemId: string | undefined;
}

/** Typing stores the value; see edits.ts for when the screen is drawn again. */
function stored({ app, action, index, field }: FieldContext) {
  return edited(app, (value) => setActionParam(app, action.id, field.key, value, index));
}

/** "Insert into field" puts the variable into the field clicked last. */
function focused(app: App) {
  return (event: FocusEvent) => {
    rememberField(app, event.target as FieldElement);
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
  const placeholder = field.placeholder ?? field.label;
  if (field.type === 'textarea') {
    return html`<textarea id=${id} data-action-field=${field.key} data-action-id=${action.id} title=${help} aria-invalid=${invalid} aria-describedby=${describedBy} placeholder=${placeholder} rows="3" .value=${live(value)} @input=${stored(context)} @focus=${focused(app)} @blur=${() => commitFieldEdit(app)}></textarea>`;
  }
  return html`<input type="text" id=${id} data-action-field=${field.key} data-action-id=${action.id} title=${help} aria-invalid=${invalid} aria-describedby=${describedBy} placeholder=${placeholder} inputmode=${field.type === 'number' ? 'decimal' : 'text'} .value=${live(value)} @input=${stored(context)} @focus=${focused(app)} @blur=${() => commitFieldEdit(app)} />`;
}

function fieldView(
  app: App,
  action: ProjectAction,
  definition: ActionDefinition,
  field: FieldDefinition,
  index: number,
) {
  const id = `action-${index}-${field.key}`;
  const help = fieldHelp(field, definition.description);
  const sentences = fieldSentences(app.page, action.id, field.key);
  const problemId = sentences.length === 0 ? undefined : `${id}-problem`;
  const context = { app, action, index, field, id, help, problemId };
  return html`<div class=${field.type === 'textarea' ? 'field field-wide' : 'field'}><div class="field-label"><label for=${id}>${field.label}</label>${helpMarkView(field.label, help)}</div>${fieldControl(context)}${problemId === undefined ? nothing : problemTextView(problemId, sentences)}</div>`;
}

/** A finding's sentences under what it concerns, in the notices' error colour. */
export function problemTextView(id: string, sentences: readonly string[]) {
  return html`<p class="problem-text" id=${id}>${sentences.join(' ')}</p>`;
}

/** Alt+Up and Alt+Down move the card (or its block) and keep the focus where it was. */
function movedByKeys(app: App, action: ProjectAction, index: number) {
  return (event: KeyboardEvent) => {
    if (!event.altKey || (event.key !== 'ArrowUp' && event.key !== 'ArrowDown')) return;
    event.preventDefault();
    const focused = document.activeElement as HTMLElement | null;
    moveAction(app, action.id, event.key === 'ArrowUp' ? -1 : 1, index);
    // The list moved the card's element, which takes the focus off it.
    if (focused?.isConnected === true && document.activeElement !== focused) focused.focus();
  };
}

function cardButtons(app: App, action: ProjectAction, index: number, block: CardBlock) {
  if (!block.movable) return nothing;
  return html`<div class="card-buttons"><button type="button" class="icon-button drag-handle" data-drag-action=${action.id} aria-label="Drag to move" title="Drag to move" @pointerdown=${(event: PointerEvent) => startCardDrag(app, event, action.id, index)}>⠿</button><button type="button" class="icon-button" data-move-action=${action.id} data-direction="-1" aria-label="Move action up" ?disabled=${index === 0} @click=${() => moveAction(app, action.id, -1, index)}>↑</button><button type="button" class="icon-button" data-move-action=${action.id} data-direction="1" aria-label="Move action down" ?disabled=${block.endsList} @click=${() => moveAction(app, action.id, 1, index)}>↓</button><button type="button" class="icon-button" data-remove-action=${action.id} aria-label="Remove action" @click=${() => removeAction(app, action.id, index)}>×</button></div>`;
}

export function actionCardView(app: App, action: ProjectAction, index: number, block: CardBlock) {
  const definition = findActionDefinition(action.kind);
  // Only an old project file can bring an unknown kind; it has no card but still counts.
  if (!definition) return nothing;
  const fields = definition.fields;
  const problems = actionProblemCountText(app.page, action.id);
  const sentences = cardSentences(app.page, action.id);
  const title =
    action.kind === 'menu-case' ? (action.params[MENU_TITLE_PARAM] ?? '') : definition.name;
  const describedBy = block.description === '' ? nothing : `action-${index}-block`;
  return html`<li class=${block.movable ? 'action-card' : 'action-card block-marker'} style=${`--level: ${block.level}`} data-card-index=${index} aria-describedby=${describedBy} @keydown=${block.movable ? movedByKeys(app, action, index) : nothing}><div class="action-card-head"><span class="step-number">${index + 1}</span><div class="action-card-title"><strong>${title}</strong><p>${definition.description}</p>${block.description === '' ? nothing : html`<span class="visually-hidden" id=${describedBy}>${block.description}</span>`}${sentences.length === 0 ? nothing : problemTextView(`action-${index}-problem`, sentences)}</div>${problems === undefined ? nothing : html`<span class="problem-count">${problems}</span>`}${cardButtons(app, action, index, block)}</div>${fields.length === 0 ? nothing : html`<div class="field-grid">${fields.map((field) => fieldView(app, action, definition, field, index))}</div>`}${action.kind === 'menu' ? menuItemsView(app, action, index) : nothing}</li>`;
}
