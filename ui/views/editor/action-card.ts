// One card per action: its number, name and description, its fields by type,
// and the move and remove buttons.
import { findActionDefinition, type FieldDefinition, type ProjectAction } from '../../core';
import { escapeHtml } from '../escape';
import { helpMarkMarkup } from '../help-mark';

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

function fieldControl(
  field: FieldDefinition,
  action: ProjectAction,
  id: string,
  help: string,
): string {
  const value = action.params[field.key] ?? '';
  const common = `id="${id}" data-action-field="${escapeHtml(field.key)}" data-action-id="${escapeHtml(action.id)}" title="${escapeHtml(help)}"`;
  if (field.type === 'select') {
    const options = (field.options ?? [])
      .map((option) => {
        const selected = option === value ? ' selected' : '';
        return `<option value="${escapeHtml(option)}"${selected}>${escapeHtml(option)}</option>`;
      })
      .join('');
    return `<select ${common}>${options}</select>`;
  }
  const placeholder = `placeholder="${escapeHtml(field.placeholder ?? field.label)}"`;
  if (field.type === 'textarea') {
    return `<textarea ${common} ${placeholder} rows="3">${escapeHtml(value)}</textarea>`;
  }
  const inputMode = field.type === 'number' ? 'decimal' : 'text';
  return `<input type="text" ${common} ${placeholder} inputmode="${inputMode}" value="${escapeHtml(value)}" />`;
}

export function actionCardMarkup(action: ProjectAction, index: number, count: number): string {
  const definition = findActionDefinition(action.kind);
  // Only an old project file can bring an unknown kind; it has no card but still counts.
  if (!definition) return '';
  const fields = definition.fields
    .map((field) => {
      const id = `action-${index}-${field.key}`;
      const help = fieldHelp(field, definition.description);
      const wide = field.type === 'textarea' ? ' field-wide' : '';
      return (
        `<div class="field${wide}"><div class="field-label"><label for="${id}">${escapeHtml(field.label)}</label>` +
        `${helpMarkMarkup(field.label, help)}</div>${fieldControl(field, action, id, help)}</div>`
      );
    })
    .join('');
  const id = escapeHtml(action.id);
  // Written without white space between tags: a long project has thousands of
  // them, and each would be one more text node to parse and lay out.
  const first = index === 0 ? ' disabled' : '';
  const last = index === count - 1 ? ' disabled' : '';
  return (
    `<li class="action-card"><div class="action-card-head"><span class="step-number">${index + 1}</span>` +
    `<div class="action-card-title"><strong>${escapeHtml(definition.name)}</strong><p>${escapeHtml(definition.description)}</p></div>` +
    `<div class="card-buttons">` +
    `<button type="button" class="icon-button" data-move-action="${id}" data-direction="-1" aria-label="Move action up"${first}>↑</button>` +
    `<button type="button" class="icon-button" data-move-action="${id}" data-direction="1" aria-label="Move action down"${last}>↓</button>` +
    `<button type="button" class="icon-button" data-remove-action="${id}" aria-label="Remove action">×</button>` +
    `</div></div>${fields === '' ? '' : `<div class="field-grid">${fields}</div>`}</li>`
  );
}
