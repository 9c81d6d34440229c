// `render`: rebuilds the whole screen from state and attaches its handlers.
// Element references taken before a render no longer belong to the page.
import type { App } from '../app/app';
import { openFeedbackPage } from '../app/feedback';
import { retryStart } from '../app/start';
import {
  closeEmailDialog,
  leaveLocalWorkspaceToSignIn,
  openLocalWorkspace,
  toggleAnalytics,
} from '../app/transitions';
import { signInWithEmailLink, signInWithPasswordForm, signOutOrLeave } from '../cloud/sign-in';
import { attachWorkspaceHandlers } from './editor/handlers';
import { compactMarkup } from './compact-markup';
import { emailDialogMarkup } from './email-dialog';
import { errorScreenMarkup } from './error-screen';
import { frameMarkup } from './frame';
import { loadingScreenMarkup } from './loading-screen';
import { startScreenMarkup } from './start-screen';
import { workspaceScreenMarkup } from './workspace-screen';

function screenMarkup(app: App): string {
  const state = app.page.uiState;
  switch (state.kind) {
    case 'loading':
      return loadingScreenMarkup(state.message);
    case 'signed-out':
      return startScreenMarkup(state.message, state.messageKind);
    case 'workspace':
      return workspaceScreenMarkup(state, app.page);
    case 'error':
      return errorScreenMarkup(state.message);
  }
}

export function render(app: App, root: HTMLElement): void {
  const dialog = app.page.emailDialogOpen ? emailDialogMarkup() : '';
  root.innerHTML = compactMarkup(frameMarkup(screenMarkup(app), dialog));
  attachHandlers(app, root);
}

function on<K extends keyof HTMLElementEventMap>(
  root: HTMLElement,
  id: string,
  event: K,
  handler: (event: HTMLElementEventMap[K]) => void,
): void {
  root.querySelector<HTMLElement>(`#${id}`)?.addEventListener(event, handler);
}

function onSubmit(root: HTMLElement, id: string, handler: (form: HTMLFormElement) => void): void {
  on(root, id, 'submit', (event) => {
    event.preventDefault();
    handler(event.currentTarget as HTMLFormElement);
  });
}

function attachHandlers(app: App, root: HTMLElement): void {
  on(root, 'try-button', 'click', () => openLocalWorkspace(app));
  onSubmit(root, 'magic-link-form', (form) => void signInWithEmailLink(app, form));
  onSubmit(root, 'password-form', (form) => void signInWithPasswordForm(app, form));
  on(root, 'email-dialog-close', 'click', () => closeEmailDialog(app));
  on(root, 'local-sign-in-button', 'click', () => leaveLocalWorkspaceToSignIn(app));
  on(root, 'retry-button', 'click', () => void retryStart(app));
  on(root, 'workspace-sign-out-button', 'click', () => void signOutOrLeave(app));
  on(root, 'feedback-button', 'click', () => void openFeedbackPage());
  on(root, 'telemetry-toggle', 'click', () => toggleAnalytics(app));
  attachWorkspaceHandlers(app, root);
  // A modal takes the keyboard: its one button gets focus.
  root.querySelector<HTMLElement>('#email-dialog-close')?.focus();
}
