// The start screen's and the frame's own transitions; sign-in and session
// transitions are in session.ts and sign-in.ts, the workspace operations
// beside them.
import { analyticsEnabled, setAnalyticsEnabled, trackOncePerVersion } from '../../cloud/analytics';
import { showState, type App } from '../app';
import { LOCAL_SESSION } from '../state';
import { openWorkspace } from './workspace-opening';

export const LOCAL_WORKSPACE_MESSAGE =
  'A sample project is ready. Edit it or add another action, then choose Validate.';

export const SIGN_IN_INVITATION =
  'Sign in to sign your Shortcut and send it to your iPhone with your cloud account.';

/** The start screen's "open the local workspace" button. */
export function openLocalWorkspace(app: App): void {
  app.page.passwordSignIn = false;
  trackOncePerVersion(app.cloud, 'local_workspace_opened');
  openWorkspace(app, LOCAL_SESSION, LOCAL_WORKSPACE_MESSAGE);
}

/** The local workspace's sign-in button: to the start screen, project kept. */
export function leaveLocalWorkspaceToSignIn(app: App): void {
  app.page.passwordSignIn = false;
  showState(app, {
    kind: 'signed-out',
    message: `${SIGN_IN_INVITATION} Your project is still here.`,
  });
}

export function closeEmailDialog(app: App): void {
  app.page.emailDialogOpen = false;
  app.screen.render();
}

export function toggleAnalytics(app: App): void {
  setAnalyticsEnabled(!analyticsEnabled());
  app.screen.render();
}
