// Edits that the fields make without a render of their own: the field already
// shows what was typed. The screen is drawn again only when the edit changed
// what else it shows: a build's marks, or whether undo and redo are offered.
import type { App } from '../../app/app';
import { historyOffer } from '../../app/project/history';
import type { FieldElement } from '../../app/state';

/** `edit` takes the field's value and says whether it changed a build's marks. */
export function edited(app: App, edit: (value: string) => boolean) {
  return (event: Event) => {
    const field = event.currentTarget as FieldElement;
    const offered = historyOffer(app.page);
    const marksChanged = edit(field.value);
    if (!marksChanged && historyOffer(app.page) === offered) return;
    app.screen.render();
    // The render keeps this field, so it stays the target of "Insert into field".
    if (field.dataset.actionField !== undefined) app.page.lastFocusedField = field;
  };
}
