// Keys that work wherever the focus is: F8 and Shift+F8 go to the next and
// previous field a build marked.
import type { App } from '../app/app';
import { adjacentMarkedElement } from '../app/problem-navigation';
import { markedFields } from './notices';

export function listenToKeys(app: App, root: HTMLElement): void {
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
