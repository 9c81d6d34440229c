// Export and import of project files; import also opens shortcut files, and
// a file dropped onto the window opens as import does.
import {
  IMPORT_SIZE_LIMIT,
  IMPORT_TOO_LARGE,
  openImportedFile,
  sanitizeFileName,
  serializeProject,
  type OpenedShortcut,
} from '../../core';
import { isNativeHost, loadHostApi, type FileDialogFilter } from '../../host/native-host';
import { showNotice, type App } from '../app';
import { errorText } from '../error-text';
import { saveProjectFile } from '../builds/file-output';
import { currentDocument, takeNameField } from '../project/project';
import { replaceProject } from '../project/project-replace';

export async function exportProject(app: App): Promise<void> {
  if (app.page.uiState.kind !== 'workspace') return;
  takeNameField(app, true);
  try {
    const json = serializeProject(currentDocument(app.page));
    const path = await saveProjectFile(app.screen, sanitizeFileName(app.page.projectName), json);
    showNotice(app, `Project exported to ${path}.`);
  } catch (thrown) {
    showNotice(app, undefined, errorText(thrown));
  }
}

/** The first filter of the host's file dialog; the file chooser accepts the same extensions. */
export const IMPORT_FILTER: FileDialogFilter = {
  name: 'Flowkiln projects and shortcuts',
  extensions: ['stepwright.json', 'json', 'shortcut', 'plist'],
};

export const DROP_ONE_FILE = 'Drop one file at a time.';

/**
 * Outside the host, Import opens the page's own file chooser, whose change
 * handler calls `importProjectFile`; inside it, `importProject` does it all.
 */
export function importUsesPageChooser(): boolean {
  return !isNativeHost();
}

/** Inside the host: the file dialog, then `read_file_bytes`; a cancelled dialog ends quietly. */
export async function importProject(app: App): Promise<void> {
  try {
    const host = await loadHostApi();
    const chosen = await host.openFileDialog({
      title: 'Import Stepwright project',
      filters: [IMPORT_FILTER],
      multiple: false,
      directory: false,
    });
    const path = Array.isArray(chosen) ? chosen[0] : chosen;
    if (path === undefined) return;
    const bytes = await host.readFileBytes(path);
    applyImportedFile(
      app,
      bytes,
      path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1),
    );
  } catch (thrown) {
    showNotice(app, undefined, errorText(thrown));
  }
}

/** The file chooser's or a dropped file, read whole once it is known to be within the limit. */
export async function importProjectFile(app: App, file: File): Promise<void> {
  try {
    if (file.size > IMPORT_SIZE_LIMIT) throw new Error(IMPORT_TOO_LARGE);
    applyImportedFile(app, new Uint8Array(await file.arrayBuffer()), file.name);
  } catch (thrown) {
    showNotice(app, undefined, errorText(thrown));
  }
}

/**
 * Shows or hides where to drop a file dragged over the window; in the
 * workspace only, and the screen is drawn again only when it changes.
 */
export function showFileDragOver(app: App, over: boolean): void {
  const shown = over && app.page.uiState.kind === 'workspace';
  if (app.page.fileDragOver === shown) return;
  app.page.fileDragOver = shown;
  app.screen.render();
}

/**
 * Files dropped onto the window: one opens as import does; more than one opens
 * none. Only the workspace takes a drop, as only it offers import.
 */
export async function openDroppedFiles(app: App, files: FileList | File[]): Promise<void> {
  showFileDragOver(app, false);
  if (app.page.uiState.kind !== 'workspace') return;
  if (files.length > 1) {
    showNotice(app, undefined, DROP_ONE_FILE);
    return;
  }
  const file = files[0];
  if (file !== undefined) await importProjectFile(app, file);
}

/** "Imported “…” with n actions.", and how many of them are kept as they are. */
export function importNotice({ project, keptCount }: OpenedShortcut): string {
  const notice = `Imported “${project.name}” with ${project.actions.length} actions.`;
  return keptCount === 0
    ? notice
    : `${notice} Flowkiln cannot edit ${keptCount} of them yet; they are kept unchanged.`;
}

/** Replaces the project with the file's; nothing changes unless it opens. */
export function applyImportedFile(app: App, content: Uint8Array, fileName: string): void {
  const opened = openImportedFile(content, fileName);
  replaceProject(app, opened.project, importNotice(opened));
}
