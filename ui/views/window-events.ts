// What the whole window takes, wherever the focus or the pointer is: undo and
// redo, F8 and Shift+F8 to the next and previous field a build marked, and
// files dropped onto it.
import type { App } from '../app/app';
import { redo, undo } from '../app/project/history';
import { modalOpen } from '../app/modal';
import { adjacentMarkedElement } from './problem-navigation';
import { openDroppedFiles, showFileDragOver } from '../app/files/project-files';
import { markedFields } from './notices';

function carriesFiles(event: DragEvent): boolean {
  return event.dataTransfer?.types.includes('Files') ?? false;
}

/** Where the engine's own undo of typed text runs instead of the project's. */
function editsText(element: Element | null): boolean {
  if (element instanceof HTMLTextAreaElement) return true;
  return (
    element instanceof HTMLInputElement &&
    !['button', 'checkbox', 'file', 'radio', 'submit'].includes(element.type)
  );
}

/** Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo; undefined for any other key. */
function historyKey(event: KeyboardEvent): 'undo' | 'redo' | undefined {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return undefined;
  const key = event.key.toLowerCase();
  if (key === 'z') return event.shiftKey ? 'redo' : 'undo';
  if (key === 'y' && !event.shiftKey) return 'redo';
  return undefined;
}

function listenToKeys(app: App, root: HTMLElement): void {
  root.ownerDocument.addEventListener('keydown', (event) => {
    if (app.page.uiState.kind !== 'workspace') return;
    const step = historyKey(event);
    if (step !== undefined) {
      // A dialog over the workspace keeps the project as it is.
      if (editsText(root.ownerDocument.activeElement) || modalOpen(app.page)) return;
      event.preventDefault();
      if (step === 'undo') undo(app);
      else redo(app);
      return;
    }
    if (event.key !== 'F8') return;
    const next = adjacentMarkedElement(
      markedFields(root),
      root.ownerDocument.activeElement,
      event.shiftKey ? -1 : 1,
    );
    if (!next) return;
    event.preventDefault();
    next.scrollIntoView({ block: 'center' });
    next.focus({ preventScroll: true });
  });
}

/**
 * A file dragged over the window shows where to drop it; dropped, it opens as
 * Import does. The engine's own handling (opening the file in place of the
 * page) never runs.
 */
function listenToDrops(app: App, root: HTMLElement): void {
  const window_ = root.ownerDocument;
  const over = (event: DragEvent) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
    showFileDragOver(app, true);
  };
  window_.addEventListener('dragenter', over);
  window_.addEventListener('dragover', over);
  window_.addEventListener('dragleave', (event) => {
    // Leaving one element for another inside the window names the other.
    if (event.relatedTarget === null) showFileDragOver(app, false);
  });
  window_.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    void openDroppedFiles(app, event.dataTransfer?.files ?? []);
  });
}

export function listenToWindow(app: App, root: HTMLElement): void {
  listenToKeys(app, root);
  listenToDrops(app, root);
}
