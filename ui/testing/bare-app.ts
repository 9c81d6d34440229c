// A running page without a screen: operations run on it as on the real one,
// and its screen only counts how often it was drawn.
import type { App } from '../app/app';
import { idleDraftSaving } from '../app/project/draft-saving';
import { initialPageState, type PageState } from '../app/state';
import { FakeCloud } from './fake-cloud';

export function bareApp(page: PageState = initialPageState()): App & { renders: number } {
  const app = {
    page,
    cloud: new FakeCloud().asClient(),
    renders: 0,
    screen: {
      render: () => void (app.renders += 1),
      revealNotice: () => undefined,
      offerDownload: () => undefined,
    },
    drafts: idleDraftSaving(),
  };
  return app;
}
