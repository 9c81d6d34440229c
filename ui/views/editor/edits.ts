// Edits that the fields make without a render of their own: the field already
// shows what was typed, and the operation draws the screen again only when
// the edit shows elsewhere too.
import type { App } from '../../app/app';
import { rememberField, type FieldElement } from './insert-target';

/** `edit` takes the field's value. */
export function edited(app: App, edit: (value: string) => void) {
  return (event: Event) => {
    const field = event.currentTarget as FieldElement;
    edit(field.value);
    // A render forgets the target of "Insert into field"; this field stays it.
    if (field.dataset.actionField !== undefined) rememberField(app, field);
  };
}
