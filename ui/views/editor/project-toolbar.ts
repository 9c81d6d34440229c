// The three numbered steps above the form: files, build, cloud backup.
import { escapeHtml } from '../escape';

export function actionCountText(count: number): string {
  return count === 1 ? '1 action' : `${count} actions`;
}

/** The Sign button, or in the local workspace the way to an account. */
export function signButtonMarkup(localWorkspace: boolean, extraClass = ''): string {
  const label = localWorkspace ? 'Sign in to sign &amp; export' : 'Sign &amp; stage';
  return `<button type="submit" class="primary-button arrow-button ${extraClass}" data-build-mode="sign">${label}<span aria-hidden="true">→</span></button>`;
}

function stepMarkup(
  number: number,
  title: string,
  line: string,
  buttons: string,
  highlighted = false,
): string {
  return `<div class="step${highlighted ? ' highlighted' : ''}">
    <span class="step-number">${number}</span>
    <div class="step-text"><strong>${escapeHtml(title)}</strong><p class="small">${escapeHtml(line)}</p></div>
    <div class="step-buttons">${buttons}</div>
  </div>`;
}

const STEP_LINK = '<div class="step-link" aria-hidden="true">↓</div>';

export function projectToolbarMarkup(
  count: number,
  localWorkspace: boolean,
  cloudSaved: boolean,
): string {
  const files = stepMarkup(
    1,
    'Open or share a project',
    'Import an existing project, or export this editable project as a backup.',
    `<button type="button" class="secondary-button" id="import-project-button">↓ Import</button>
     <button type="button" class="secondary-button" id="export-project-button">↑ Export</button>`,
  );
  const build = stepMarkup(
    2,
    'Build, sign & stage for iPhone',
    'Validate the actions, then create the installable Apple Shortcut.',
    `<button type="submit" class="secondary-button" data-build-mode="validate">✓ Validate</button>
     ${signButtonMarkup(localWorkspace)}`,
    true,
  );
  const cloudLabel = cloudSaved ? '✓ Project saved to cloud' : '☁ Save project to cloud';
  const cloud = localWorkspace
    ? ''
    : STEP_LINK +
      stepMarkup(
        3,
        'Save the project to cloud',
        'Keep an editable cloud copy after the iPhone-ready shortcut is staged.',
        `<button type="button" class="secondary-button cloud-button${cloudSaved ? ' cloud-saved' : ''}" id="save-cloud-button" title="Back up this editable project after signing and staging the installable iPhone Shortcut.">${cloudLabel}</button>`,
      );
  return `<section class="workspace-toolbar" aria-label="Project and build controls">
    <div class="toolbar-heading">
      <div><h3>Project workflow</h3><p class="small">Work from top to bottom. Each step prepares the next one.</p></div>
      <span class="pill">${actionCountText(count)}</span>
    </div>
    ${files}${STEP_LINK}${build}${cloud}
    <input type="file" id="project-file-input" accept=".json,application/json" hidden />
  </section>`;
}
