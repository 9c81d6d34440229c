// The three numbered steps above the form: files, build, cloud backup.
import { html, nothing, type TemplateResult } from 'lit-html';
import { isBusy, type App } from '../../app/app';
import { backUpProject } from '../../app/files/cloud-backup';
import {
  exportProject,
  IMPORT_FILTER,
  importProject,
  importProjectFile,
  importUsesPageChooser,
} from '../../app/files/project-files';
import { canRedo, canUndo, redo, undo } from '../../app/project/history';
import { newProject } from '../../app/project/project-replace';
import { inLocalWorkspace, type BuildMode, type BusyButton } from '../../app/state';

export function actionCountText(count: number): string {
  return count === 1 ? '1 action' : `${count} actions`;
}

/** The browser's chooser offers what the host's dialog does. */
const CHOOSER_ACCEPTS = [
  ...IMPORT_FILTER.extensions.map((extension) => `.${extension}`),
  'application/json',
].join(',');

type BuildRow = 'toolbar' | 'build-bar';

/** A submit button of the form; the form's submit handler runs the build it names. */
export function buildButton(app: App, mode: BuildMode, row: BuildRow, extraClass = '') {
  const busy: BusyButton = `${mode}-${row}`;
  const disabled = isBusy(app.page, busy);
  if (mode === 'validate') {
    const label = row === 'toolbar' ? '✓ Validate' : 'Validate';
    return html`<button type="submit" class="secondary-button" data-build-mode="validate" data-busy=${busy} ?disabled=${disabled}>${label}</button>`;
  }
  // In the local workspace the Sign button leads to an account.
  const label = inLocalWorkspace(app.page) ? 'Sign in to sign & export' : 'Sign & stage';
  return html`<button type="submit" class=${`primary-button arrow-button ${extraClass}`} data-build-mode="sign" data-busy=${busy} ?disabled=${disabled}>${label}<span aria-hidden="true">→</span></button>`;
}

function stepView(
  number: number,
  title: string,
  line: string,
  buttons: TemplateResult,
  highlighted = false,
) {
  return html`<div class=${highlighted ? 'step highlighted' : 'step'}>
    <span class="step-number">${number}</span>
    <div class="step-text"><strong>${title}</strong><p class="small">${line}</p></div>
    <div class="step-buttons">${buttons}</div>
  </div>`;
}

const STEP_LINK = html`<div class="step-link" aria-hidden="true">↓</div>`;

function cloudStepView(app: App) {
  const saved = app.page.cloudSavedAt !== undefined;
  const saving = isBusy(app.page, 'cloud-backup');
  const label = saving
    ? '☁ Saving…'
    : saved
      ? '✓ Project saved to cloud'
      : '☁ Save project to cloud';
  return html`${STEP_LINK}${stepView(
    3,
    'Save the project to cloud',
    'Keep an editable cloud copy after the iPhone-ready shortcut is staged.',
    html`<button type="button" class=${saved ? 'secondary-button cloud-button cloud-saved' : 'secondary-button cloud-button'} id="save-cloud-button" title="Back up this editable project after signing and staging the installable iPhone Shortcut." ?disabled=${saving} @click=${() => void backUpProject(app)}>${label}</button>`,
  )}`;
}

export function projectToolbarView(app: App) {
  const page = app.page;
  // Outside the host Import opens this hidden chooser; inside it, the host's dialog.
  const chooseFile = (event: Event) => {
    if (!importUsesPageChooser()) {
      void importProject(app);
      return;
    }
    (event.currentTarget as HTMLElement)
      .closest('.workspace-toolbar')
      ?.querySelector<HTMLInputElement>('#project-file-input')
      ?.click();
  };
  const chosen = (event: Event) => {
    const chooser = event.currentTarget as HTMLInputElement;
    const file = chooser.files?.[0];
    // Cleared, so choosing the same file again is a change too.
    chooser.value = '';
    if (file) void importProjectFile(app, file);
  };
  const files = stepView(
    1,
    'Open or share a project',
    'Import an existing project, or export this editable project as a backup.',
    html`<button type="button" class="secondary-button" id="import-project-button" @click=${chooseFile}>↓ Import</button>
      <button type="button" class="secondary-button" id="export-project-button" @click=${() => void exportProject(app)}>↑ Export</button>
      <button type="button" class="secondary-button" id="new-project-button" @click=${() => newProject(app)}>New project</button>`,
  );
  const build = stepView(
    2,
    'Build, sign & stage for iPhone',
    'Validate the actions, then create the installable Apple Shortcut.',
    html`${buildButton(app, 'validate', 'toolbar')}
      ${buildButton(app, 'sign', 'toolbar')}`,
    true,
  );
  return html`<section class="workspace-toolbar" aria-label="Project and build controls">
    <div class="toolbar-heading">
      <div><h3>Project workflow</h3><p class="small">Work from top to bottom. Each step prepares the next one.</p></div>
      <div class="history-buttons">
        <button type="button" class="icon-button" id="undo-button" aria-label="Undo" title="Undo (Ctrl+Z)" ?disabled=${!canUndo(page)} @click=${() => undo(app)}>↶</button>
        <button type="button" class="icon-button" id="redo-button" aria-label="Redo" title="Redo (Ctrl+Shift+Z)" ?disabled=${!canRedo(page)} @click=${() => redo(app)}>↷</button>
        <span class="pill">${actionCountText(page.projectActions.length)}</span>
      </div>
    </div>
    ${files}${STEP_LINK}${build}${inLocalWorkspace(page) ? nothing : cloudStepView(app)}
    <input type="file" id="project-file-input" accept=${CHOOSER_ACCEPTS} hidden @change=${chosen} />
  </section>`;
}
