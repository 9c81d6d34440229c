// "Insert into field": the variable goes into the card field clicked last
// since the screen last changed. Which field that is belongs to the screen,
// so it is kept here, not in the page's state.
import type { App } from '../../app/app';
import { showInsertTargetMissing, variableToken } from '../../app/project/editor';

/** A card's field or a select of the form: what "Insert into field" can target. */
export type FieldElement = HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement;

const targets = new WeakMap<App, FieldElement>();

export function rememberField(app: App, field: FieldElement): void {
  targets.set(app, field);
}

/** A render may have replaced the field; a new click chooses again. */
export function forgetField(app: App): void {
  targets.delete(app);
}

export function insertTarget(app: App): FieldElement | undefined {
  return targets.get(app);
}

/** Puts "{{name}}" at the caret of the last focused text field, replacing its selection. */
export function insertVariable(app: App, name: string): void {
  const field = targets.get(app);
  if (name === '' || !field || !field.isConnected) {
    showInsertTargetMissing(app);
    return;
  }
  if (!(field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement)) return;
  const start = field.selectionStart ?? field.value.length;
  const end = field.selectionEnd ?? start;
  field.setRangeText(variableToken(name), start, end, 'end');
  // The field's own input handler stores the value, as typing would.
  field.dispatchEvent(new Event('input', { bubbles: true }));
  field.focus();
}
