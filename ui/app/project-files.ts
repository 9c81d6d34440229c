// Export and import of project files.
import { parseProject, sanitizeFileName, serializeProject } from '../core';
import { isNativeHost, loadHostApi } from '../host/native-host';
import { showNotice, type App } from './app';
import { errorText } from './error-text';
import { saveProjectFile } from './file-output';
import { currentDocument, takeNameField } from './project';
import { replaceProject } from './project-replace';

export async function exportProject(app: App): Promise<void> {
  if (app.page.uiState.kind !== 'workspace') return;
  takeNameField(app.page, true);
  try {
    const json = serializeProject(currentDocument(app.page));
    const path = await saveProjectFile(sanitizeFileName(app.page.projectName), json);
    showNotice(app, `Project exported to ${path}.`);
  } catch (thrown) {
    showNotice(app, undefined, errorText(thrown));
  }
}

/**
 * Inside the host: the file dialog, then `read_project`; a cancelled dialog
 * ends quietly. Outside it the hidden file chooser opens, and its change
 * handler calls `importProjectFile`.
 */
export async function importProject(app: App, openFileChooser: () => void): Promise<void> {
  if (!isNativeHost()) {
    openFileChooser();
    return;
  }
  try {
    const host = await loadHostApi();
    const chosen = await host.openFileDialog({
      title: 'Import Stepwright project',
      filters: [{ name: 'Stepwright project', extensions: ['json'] }],
      multiple: false,
      directory: false,
    });
    const path = Array.isArray(chosen) ? chosen[0] : chosen;
    if (path === undefined) return;
    applyImportedProject(app, await host.readProject(path));
  } catch (thrown) {
    showNotice(app, undefined, errorText(thrown));
  }
}

/** The hidden file chooser's file, outside the host. */
export async function importProjectFile(app: App, file: File): Promise<void> {
  try {
    applyImportedProject(app, await file.text());
  } catch (thrown) {
    showNotice(app, undefined, errorText(thrown));
  }
}

/** Replaces the project with the file's; nothing changes unless it parses. */
export function applyImportedProject(app: App, text: string): void {
  // Editors on Windows often start a UTF-8 file with a byte-order mark.
  const document = parseProject(text.startsWith('\uFEFF') ? text.slice(1) : text);
  const message = `Imported “${document.name}” with ${document.actions.length} actions.`;
  replaceProject(app, document, message);
}
