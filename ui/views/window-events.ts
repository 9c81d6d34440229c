// What the whole window takes, wherever the focus or the pointer is: F8 and
// Shift+F8 to the next and previous field a build marked, and files dropped
// onto it.
import type { App } from '../app/app';
import { adjacentMarkedElement } from '../app/problem-navigation';
import { openDroppedFiles, showFileDragOver } from '../app/project-files';
import { markedFields } from './notices';

function carriesFiles(event: DragEvent): boolean {
  return event.dataTransfer?.types.includes('Files') ?? false;
}

function listenToKeys(app: App, root: HTMLElement): void {
  root.ownerDocument.addEventListener('keydown', (event) => {
    if (event.key !== 'F8' || app.page.uiState.kind !== 'workspace') return;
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
