// A text field that holds references: an editable element in which each
// reference is a chip the caret cannot enter. Every edit is made on the
// field's text (chip-text.ts) and the element drawn from it again, so both
// engines treat a chip as one character alike; only an input method's
// composition runs in the engine, and is read back from the element after.
import { html, noChange, nothing } from 'lit-html';
import {
  Directive,
  directive,
  PartType,
  type ElementPart,
  type PartInfo,
} from 'lit-html/directive.js';
import type { App } from '../../app/app';
import { insertIntoField, setActionParam } from '../../app/project/editor';
import { commitFieldEdit, redo, undo } from '../../app/project/history';
import type { PageState } from '../../app/state';
import {
  actionPlaces,
  findActionDefinition,
  hasReferences,
  implicitInputSource,
  type ProjectAction,
} from '../../core';
import {
  deleted,
  nextCaret,
  replaced,
  selectedText,
  shownText,
  typed,
  type EditedText,
  type TextRange,
} from './chip-text';
import {
  chipNumbers,
  chipSelection,
  type ActionPlaces,
  drawText,
  keepSelection,
  offsetAt,
  placeCaret,
  readText,
  selectionIn,
  selectRange,
} from './chip-dom';
import { rememberField } from './insert-target';
import type { CardPosition } from './card-position';

/** The field a chip editor edits, and whether it takes several lines. */
export interface ChipField {
  readonly app: App;
  readonly action: ProjectAction;
  /** The card's place, kept current while the card is not drawn again. */
  readonly position: CardPosition;
  /** Every action's place, for the numbers its chips show. */
  readonly places: ActionPlaces;
  readonly key: string;
  readonly multiline: boolean;
}

/** The attributes every field control carries, which the chip editor keeps. */
export interface FieldAttributes {
  readonly id: string;
  readonly labelId: string;
  readonly help: string;
  readonly invalid: 'true' | typeof nothing;
  readonly describedBy: string | typeof nothing;
}

/** What a cut or copy in a chip editor puts on the clipboard beside the shown text. */
const FIELD_TEXT_TYPE = 'application/x-flowkiln-field-text';

const CHIP_FIELD_CLASS = 'chip-field';

/** A chip: the output's name and its action's number; `light` for an implicit input. */
export function chipView(output: string, number: number | undefined, light = false) {
  return html`<span class=${light ? 'chip chip-implicit' : 'chip'} aria-hidden="true"><span class="chip-name">${output}</span><span class="chip-number">${number ?? '?'}</span></span>`;
}

/**
 * What a card's chips show of other actions: the numbers of its references'
 * sources and the output its empty implicit input takes, which a move
 * elsewhere can change while the card's own action stays the same; and which
 * field keeps its chip editor for the focus.
 */
export function cardChips(
  page: PageState,
  action: ProjectAction,
  index: number,
  places: ActionPlaces,
): string {
  const fields = findActionDefinition(action.kind)?.fields ?? [];
  let shown = '';
  for (const field of fields) {
    const value = action.params[field.key] ?? '';
    if (hasReferences(value)) shown += `${chipNumbers(value, places)};`;
    else if (editing(action.id, field.key)) shown += 'editing;';
    else if (value === '' && field.implicitInput === true) {
      const source = implicitInputSource(page.projectActions, index);
      if (source) shown += `${source.index}:${source.output};`;
    }
  }
  return shown;
}

/** Shows the edit at once and stores it, as typing into an input does. */
function applyEdit(field: ChipField, editor: HTMLElement, edit: EditedText): void {
  const { app, action, position, key } = field;
  drawText(editor, edit.text, actionPlaces(app.page.projectActions));
  placeCaret(editor, edit.caret);
  setActionParam(app, action.id, key, edit.text, position.index);
  // A render forgets the target of "Insert into field"; this field stays it.
  rememberField(app, editor);
}

/**
 * Left and Right move the caret, or with Shift the selection's moving end,
 * past a chip in one step. WebKit's own step stops twice after a chip and
 * never before one.
 */
function arrowed(event: KeyboardEvent): void {
  const direction = event.key === 'ArrowLeft' ? -1 : event.key === 'ArrowRight' ? 1 : 0;
  if (direction === 0 || event.ctrlKey || event.altKey || event.metaKey) return;
  const editor = event.currentTarget as HTMLElement;
  const selection = editor.ownerDocument.getSelection();
  const { anchorNode, focusNode } = selection ?? {};
  if (!selection || !anchorNode || !focusNode) return;
  if (!editor.contains(anchorNode) || !editor.contains(focusNode)) return;
  event.preventDefault();
  const text = readText(editor);
  const anchor = offsetAt(editor, anchorNode, selection.anchorOffset);
  const focus = offsetAt(editor, focusNode, selection.focusOffset);
  if (!event.shiftKey && anchor !== focus) {
    // A selection collapses to the side the arrow points to.
    const caret = direction < 0 ? Math.min(anchor, focus) : Math.max(anchor, focus);
    placeCaret(editor, caret);
    return;
  }
  const moved = Math.max(0, Math.min(text.length, nextCaret(text, focus, direction)));
  selectRange(editor, { start: event.shiftKey ? anchor : moved, end: moved });
}

/** The range the engine would change, when it says. */
function targetRange(editor: HTMLElement, event: InputEvent): TextRange | undefined {
  const range =
    typeof event.getTargetRanges === 'function' ? event.getTargetRanges()[0] : undefined;
  if (!range || !editor.contains(range.startContainer) || !editor.contains(range.endContainer)) {
    return undefined;
  }
  return {
    start: offsetAt(editor, range.startContainer, range.startOffset),
    end: offsetAt(editor, range.endContainer, range.endOffset),
  };
}

/** A single-line field takes pasted lines as one, as an input does. */
function lineText(field: ChipField, input: string): string {
  const normalized = input.replace(/\r\n?/g, '\n');
  return field.multiline ? normalized : normalized.replace(/\n/g, '');
}

const ENTER_TYPES = new Set(['insertLineBreak', 'insertParagraph']);

/** The edit an input event asks for; undefined for one a text field does not make. */
function editFor(
  field: ChipField,
  event: InputEvent,
  text: string,
  selection: TextRange,
  target: TextRange | undefined,
): EditedText | undefined {
  const type = event.inputType;
  if (type === 'insertText' || type === 'insertReplacementText' || type === 'insertFromDrop') {
    const input = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
    return typed(text, target ?? selection, lineText(field, input));
  }
  // Only a field of several lines gets here: in one of one line, Enter submits.
  if (ENTER_TYPES.has(type)) return typed(text, selection, '\n');
  // A drag within the field copies: the dragged text stays where it was.
  if (type.startsWith('delete') && type !== 'deleteByDrag') {
    return deleted(text, selection, type.includes('Backward') ? -1 : 1, target);
  }
  return undefined;
}

/**
 * Enter in a field of one line submits the form, as it does from an input:
 * through the form's first submit button, and not while that one is busy.
 */
function submitted(editor: HTMLElement): void {
  const form = editor.closest('form');
  const button = form?.querySelector<HTMLButtonElement>('button[type="submit"]');
  if (form && button && !button.disabled) form.requestSubmit(button);
}

function beforeInput(field: ChipField) {
  return (event: InputEvent) => {
    // An input method composes in the engine; its text is read back at the end.
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    event.preventDefault();
    if (event.inputType === 'historyUndo') return undo(field.app);
    if (event.inputType === 'historyRedo') return redo(field.app);
    const editor = event.currentTarget as HTMLElement;
    if (!field.multiline && ENTER_TYPES.has(event.inputType)) return submitted(editor);
    const text = readText(editor);
    const edit = editFor(field, event, text, chipSelection(editor), targetRange(editor, event));
    if (edit && edit.text !== text) applyEdit(field, editor, edit);
    else if (edit) placeCaret(editor, edit.caret);
  };
}

/** After a composition, the engine's text goes into the field and is drawn again. */
function composed(field: ChipField) {
  return (event: Event) => {
    if (event instanceof InputEvent && event.isComposing) return;
    const editor = event.currentTarget as HTMLElement;
    applyEdit(field, editor, { text: readText(editor), caret: chipSelection(editor).end });
  };
}

/** Identifies the field in copied text: references paste back only into it. */
function fieldIdentity({ action, key }: ChipField): string {
  return `${action.id}\u0000${key}`;
}

function copied(field: ChipField, cut: boolean) {
  return (event: ClipboardEvent) => {
    const editor = event.currentTarget as HTMLElement;
    const range = selectionIn(editor);
    if (!range || range.start === range.end || !event.clipboardData) return;
    event.preventDefault();
    const text = readText(editor);
    const part = selectedText(text, range);
    event.clipboardData.setData('text/plain', shownText(part));
    event.clipboardData.setData(
      FIELD_TEXT_TYPE,
      JSON.stringify({ field: fieldIdentity(field), text: part }),
    );
    if (cut) applyEdit(field, editor, replaced(text, range, ''));
  };
}

/** The marked text cut or copied from this same field, if the clipboard holds it. */
function ownText(field: ChipField, data: DataTransfer): string | undefined {
  try {
    const own = JSON.parse(data.getData(FIELD_TEXT_TYPE) || 'null') as unknown;
    if (typeof own !== 'object' || own === null) return undefined;
    const { field: from, text } = own as { field?: unknown; text?: unknown };
    return from === fieldIdentity(field) && typeof text === 'string' ? text : undefined;
  } catch {
    return undefined;
  }
}

function pasted(field: ChipField) {
  return (event: ClipboardEvent) => {
    event.preventDefault();
    const editor = event.currentTarget as HTMLElement;
    const data = event.clipboardData;
    if (!data) return;
    const text = readText(editor);
    const selection = chipSelection(editor);
    const own = ownText(field, data);
    const edit =
      own === undefined
        ? typed(text, selection, lineText(field, data.getData('text/plain')))
        : replaced(text, selection, lineText(field, own));
    applyEdit(field, editor, edit);
  };
}

/** Draws the field's text into the editor when it holds another, keeping the caret. */
class ChipContent extends Directive {
  private text: string | undefined;
  private numbers = '';

  constructor(part: PartInfo) {
    super(part);
    if (part.type !== PartType.ELEMENT) throw new Error('chipContent binds to an element.');
  }

  // eslint-disable-next-line @typescript-eslint/no-unused-vars -- `update` draws; these type its values
  render(_text: string, _places: ActionPlaces) {
    return noChange;
  }

  override update(part: ElementPart, [text, places]: Parameters<ChipContent['render']>) {
    const editor = part.element as HTMLElement;
    const numbers = chipNumbers(text, places);
    if (text === this.text && numbers === this.numbers && readText(editor) === text) {
      return noChange;
    }
    const focused = editor.ownerDocument.activeElement === editor;
    const caret = focused ? selectionIn(editor) : undefined;
    this.text = text;
    this.numbers = numbers;
    drawText(editor, text, places);
    if (caret) placeCaret(editor, Math.min(caret.end, text.length));
    return noChange;
  }
}

const chipContent = directive(ChipContent);

/**
 * A click on a chip field's label focuses the field with the caret at its
 * end, as a label does for an input; `for` does so for inputs only.
 */
export function labelClicked(event: MouseEvent): void {
  const label = event.currentTarget as HTMLLabelElement;
  const editor = label.ownerDocument.getElementById(label.htmlFor);
  if (!editor?.classList.contains(CHIP_FIELD_CLASS)) return;
  event.preventDefault();
  editor.focus();
  placeCaret(editor, readText(editor).length);
}

/** The typing step ends; an editor left without a chip becomes an input again. */
function leave(app: App, editor: HTMLElement): void {
  commitFieldEdit(app);
  if (!hasReferences(readText(editor))) app.screen.render();
}

/**
 * The editor in place of the input or textarea, with the field's id, label,
 * help, problem marks and edit operation.
 */
export function chipFieldView(field: ChipField, attributes: FieldAttributes, text: string) {
  const { id, labelId, help, invalid, describedBy } = attributes;
  const { app, action, key, multiline } = field;
  return html`<div id=${id} class=${multiline ? `${CHIP_FIELD_CLASS} chip-field-multiline` : CHIP_FIELD_CLASS} role="textbox" contenteditable="true" data-action-field=${key} data-action-id=${action.id} aria-labelledby=${labelId} aria-multiline=${multiline ? 'true' : nothing} title=${help} aria-invalid=${invalid} aria-describedby=${describedBy} ${chipContent(text, field.places)} @beforeinput=${beforeInput(field)} @input=${composed(field)} @compositionend=${composed(field)} @copy=${copied(field, false)} @cut=${copied(field, true)} @paste=${pasted(field)} @focus=${(event: FocusEvent) => rememberField(app, event.currentTarget as HTMLElement)} @keydown=${arrowed} @keyup=${(event: KeyboardEvent) => keepSelection(event.currentTarget as HTMLElement)} @pointerup=${(event: PointerEvent) => keepSelection(event.currentTarget as HTMLElement)} @focusout=${(event: FocusEvent) => keepSelection(event.currentTarget as HTMLElement)} @blur=${(event: FocusEvent) => leave(app, event.currentTarget as HTMLElement)}></div>`;
}

/** True while the chip editor of the action's field has the focus. */
function editing(actionId: string, key: string): boolean {
  const focused = document.activeElement;
  // By its class: `isContentEditable` brings the style up to date, which
  // each card's check in a render would pay again.
  return (
    focused instanceof HTMLElement &&
    focused.dataset.actionId === actionId &&
    focused.dataset.actionField === key &&
    focused.classList.contains(CHIP_FIELD_CLASS)
  );
}

/**
 * A field shows the chip editor while its text holds a reference, and while
 * the editor has the focus: deleting its last chip keeps the editor, caret and all.
 */
export function showsChips(text: string, actionId: string, key: string): boolean {
  return hasReferences(text) || editing(actionId, key);
}

/** "Insert into field" into a chip editor: `inserted` replaces its selection, as one step. */
export function insertIntoChipField(app: App, editor: HTMLElement, inserted: string): void {
  const { actionId, actionField } = editor.dataset;
  if (actionId === undefined || actionField === undefined) return;
  const edit = replaced(readText(editor), chipSelection(editor), inserted);
  insertIntoField(app, actionId, actionField, edit.text);
  placeCaret(editor, edit.caret);
  rememberField(app, editor);
}
