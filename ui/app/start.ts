// Start of the page: client, root, listener, first render, deep links, boot.
import { trackOncePerVersion } from '../cloud/analytics';
import { createCloudClient, type CloudClient } from '../cloud/client';
import { showState, type App, type Screen } from './app';
import { restoreDraft } from './project/draft-restore';
import { chooseDraftStore, type DraftStore } from './project/draft-store';
import { errorText } from './error-text';
import { listenToAuthChanges, setUpDeepLinks, startApp } from './session/session';
import { initialPageState } from './state';

/** What draws the page; the views supply it, so this folder holds no markup. */
export type ScreenFactory = (app: App, root: HTMLElement) => Screen;

export async function startPage(
  makeScreen: ScreenFactory,
  cloud: CloudClient = createCloudClient(),
  document_: Document = document,
  drafts: DraftStore = chooseDraftStore(),
): Promise<App> {
  const root = document_.querySelector<HTMLElement>('#app');
  if (!root) throw new Error('App root was not found.');
  const screen: Screen = { render: () => undefined, revealNotice: () => undefined };
  const app: App = { page: initialPageState(), cloud, screen };
  Object.assign(screen, makeScreen(app, root));
  // Before any workspace can open, so that it opens on the draft's project.
  await restoreDraft(app.page, drafts);
  listenToAuthChanges(app);
  screen.render();
  trackOncePerVersion(cloud, 'app_opened');
  await guarded(app, async () => {
    await setUpDeepLinks(app);
    await startApp(app);
  });
  return app;
}

/** "Try again": the boot sequence again; deep links stay as they were set up. */
export function retryStart(app: App): Promise<void> {
  return guarded(app, () => startApp(app));
}

async function guarded(app: App, step: () => Promise<void>): Promise<void> {
  try {
    await step();
  } catch (thrown) {
    showState(app, { kind: 'error', message: errorText(thrown) });
  }
}
