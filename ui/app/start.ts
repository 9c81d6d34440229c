// Start of the page: client, root, listener, first render, deep links, boot.
import { trackOncePerVersion } from '../cloud/analytics';
import { createCloudClient, type CloudClient } from '../cloud/client';
import { isNativeHost } from '../host/native-host';
import { showState, type App, type Screen } from './app';
import { errorText } from './error-text';
import { restoreDraft } from './project/draft-restore';
import { idleDraftSaving } from './project/draft-saving';
import { localDraftStore, type DraftStore } from './project/draft-store';
import { hostDraftStore } from './project/host-draft-store';
import { listenToAuthChanges, setUpDeepLinks, startApp } from './session/session';
import { initialPageState } from './state';

/** What draws the page; the views supply it, so this folder holds no markup. */
export type ScreenFactory = (app: App) => Screen;

/** The draft is a file in the profile folder inside the host, in local storage outside it. */
export function chooseDraftStore(): DraftStore {
  return isNativeHost() ? hostDraftStore() : localDraftStore();
}

export async function startPage(
  makeScreen: ScreenFactory,
  cloud: CloudClient = createCloudClient(),
  drafts: DraftStore = chooseDraftStore(),
): Promise<App> {
  const screen: Screen = {
    render: () => undefined,
    revealNotice: () => undefined,
    offerDownload: () => undefined,
  };
  const app: App = { page: initialPageState(), cloud, screen, drafts: idleDraftSaving() };
  Object.assign(screen, makeScreen(app));
  // Before any workspace can open, so that it opens on the draft's project.
  await restoreDraft(app.page, app.drafts, drafts);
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
