// The workspace form's handlers. Per-action controls are found by their data
// attributes through one listener per event on the form, so a long project
// does not pay for thousands of listeners on every render.
import type { App } from '../../app/app';
import { runBuild } from '../../app/build';
import { backUpProject } from '../../app/cloud-backup';
import {
  addAction,
  insertVariable,
  moveAction,
  removeAction,
  setActionParam,
  setInputType,
  setShowInShareSheet,
} from '../../app/editor';
import { exportProject, importProject, importProjectFile } from '../../app/project-files';

type FieldElement = HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement;

function actionField(target: EventTarget | null): FieldElement | undefined {
  const element = target as HTMLElement | null;
  return element?.dataset?.actionField !== undefined ? (element as FieldElement) : undefined;
}

function storeField(app: App, event: Event): void {
  const field = actionField(event.target);
  if (!field) return;
  setActionParam(
    app.page,
    field.dataset.actionId ?? '',
    field.dataset.actionField ?? '',
    field.value,
  );
}

export function attachWorkspaceHandlers(app: App, root: HTMLElement): void {
  const form = root.querySelector<HTMLFormElement>('#shortcut-form');
  if (!form) return;
  const byId = <T extends HTMLElement>(id: string) => form.querySelector<T>(`#${id}`);

  form.addEventListener('input', (event) => storeField(app, event));
  form.addEventListener('change', (event) => {
    if (event.target instanceof HTMLSelectElement) storeField(app, event);
  });
  form.addEventListener('focusin', (event) => {
    const field = actionField(event.target);
    if (field) app.page.lastFocusedField = field;
  });
  form.addEventListener('click', (event) => {
    const button = (event.target as HTMLElement).closest<HTMLButtonElement>('button');
    if (!button) return;
    const move = button.dataset.moveAction;
    if (move !== undefined) moveAction(app, move, button.dataset.direction === '-1' ? -1 : 1);
    const remove = button.dataset.removeAction;
    if (remove !== undefined) removeAction(app, remove);
  });

  byId<HTMLInputElement>('shortcut-name')?.addEventListener('input', (event) => {
    app.page.projectNameDraft = (event.target as HTMLInputElement).value;
  });
  byId<HTMLSelectElement>('workflow-input-type')?.addEventListener('change', (event) => {
    setInputType(app.page, (event.target as HTMLSelectElement).value);
  });
  byId<HTMLSelectElement>('workflow-share-sheet')?.addEventListener('change', (event) => {
    setShowInShareSheet(app.page, (event.target as HTMLSelectElement).value);
  });
  byId('add-action-button')?.addEventListener('click', () => {
    addAction(app, byId<HTMLSelectElement>('new-action-kind')?.value ?? 'text');
  });
  byId('insert-variable-button')?.addEventListener('click', () => {
    insertVariable(app, byId<HTMLSelectElement>('variable-picker')?.value ?? '');
  });

  const chooser = byId<HTMLInputElement>('project-file-input');
  byId('import-project-button')?.addEventListener('click', () => {
    void importProject(app, () => chooser?.click());
  });
  chooser?.addEventListener('change', () => {
    const file = chooser.files?.[0];
    if (file) void importProjectFile(app, file);
  });
  byId('export-project-button')?.addEventListener('click', () => void exportProject(app));
  byId<HTMLButtonElement>('save-cloud-button')?.addEventListener('click', (event) => {
    void backUpProject(app, event.currentTarget as HTMLButtonElement);
  });
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const submitter = (event as SubmitEvent).submitter as HTMLButtonElement | null;
    const mode = submitter?.dataset.buildMode === 'sign' ? 'sign' : 'validate';
    void runBuild(app, mode, submitter ?? undefined);
  });
}
