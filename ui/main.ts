// The page's entry: starts the application in `#app`.
import { startPage } from './app/start';
import { revealNotice } from './views/notices';
import { render } from './views/render';

void startPage((app, root) => ({
  render: () => render(app, root),
  revealNotice: () => revealNotice(root),
}));
