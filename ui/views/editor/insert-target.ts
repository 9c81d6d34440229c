// The target of "Insert into field": the card field clicked last since the
// screen last changed. Which field that is belongs to the screen, so it is
// kept here, not in the page's state; so is the action whose outputs the
// picker offers, which a render keeps.
import type { App } from '../../app/app';

/** A card's field (a chip editor among them) or a select of the form. */
export type FieldElement = HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement | HTMLElement;

const targets = new WeakMap<App, FieldElement>();
const pickerActions = new WeakMap<App, string>();

const PICKER = '#variable-picker';

/**
 * The field is the target now. Focusing a field of another action draws the
 * picker again with the outputs that action may use; what was chosen in it
 * stays chosen while it is still offered, so choosing and then clicking the
 * field inserts what was chosen.
 */
export function rememberField(app: App, field: FieldElement): void {
  const actionId = field.dataset.actionId;
  if (actionId !== undefined && pickerActions.get(app) !== actionId) {
    pickerActions.set(app, actionId);
    const chosen = field.ownerDocument.querySelector<HTMLSelectElement>(PICKER)?.value;
    app.screen.render();
    const picker = field.ownerDocument.querySelector<HTMLSelectElement>(PICKER);
    if (picker && [...picker.options].some((option) => option.value === chosen)) {
      picker.value = chosen!;
    }
  }
  targets.set(app, field);
}

/** A render may have replaced the field; a new click chooses again. */
export function forgetField(app: App): void {
  targets.delete(app);
}

export function insertTarget(app: App): FieldElement | undefined {
  return targets.get(app);
}

/** The id of the action whose field was focused last, for the picker's outputs. */
export function pickerAction(app: App): string | undefined {
  return pickerActions.get(app);
}
