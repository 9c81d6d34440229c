// `render`: draws the whole screen from state. lit-html keeps every element
// whose template and values did not change, so a render costs what changed.
import { render as renderTemplate } from 'lit-html';
import type { App, Screen } from '../app/app';
import { modalOpen } from '../app/modal';
import { errorScreenView } from './error-screen';
import { forgetField } from './editor/insert-target';
import { frameView } from './frame';
import { listenToWindow } from './window-events';
import { loadingScreenView } from './loading-screen';
import { offerDownload } from './downloads';
import { revealNotice } from './notices';
import { startScreenView } from './start-screen';
import { workspaceScreenView } from './workspace-screen';

function screenView(app: App) {
  const state = app.page.uiState;
  switch (state.kind) {
    case 'loading':
      return loadingScreenView(state.message);
    case 'signed-out':
      return startScreenView(app, state.message, state.messageKind);
    case 'workspace':
      return workspaceScreenView(app, state);
    case 'error':
      return errorScreenView(app, state.message);
  }
}

export function render(app: App, root: HTMLElement): void {
  // "Insert into field" needs a field clicked since the screen last changed.
  forgetField(app);
  renderTemplate(frameView(app, screenView(app)), root);
  // A modal takes the keyboard: the button it names gets the focus, unless
  // the focus is already inside it. Looked for only when state has one: the
  // search would walk every card of a long project at each render.
  const dialog = modalOpen(app.page) && root.querySelector<HTMLElement>('[aria-modal="true"]');
  if (dialog && !dialog.contains(root.ownerDocument.activeElement)) {
    dialog.querySelector<HTMLElement>('[data-autofocus]')?.focus();
  }
}

/**
 * The page's screen in its `#app` element. The entry page's built-in loading
 * screen stays until the first render replaces it, so no empty frame comes
 * between.
 */
export function createScreen(app: App): Screen {
  const root = document.querySelector<HTMLElement>('#app');
  if (!root) throw new Error('App root was not found.');
  listenToWindow(app, root);
  let builtIn = true;
  const draw = () => {
    if (builtIn) root.replaceChildren();
    builtIn = false;
    render(app, root);
  };
  return { render: draw, revealNotice: () => revealNotice(root), offerDownload };
}
