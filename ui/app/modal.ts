// Whether a modal dialog is over the screen, read from state: it takes the
// keyboard, and the project under it stays as it is.
import { visibleBuildList } from './builds/build-list';
import type { PageState } from './state';

export function modalOpen(page: PageState): boolean {
  return (
    page.emailDialogOpen ||
    (page.uiState.kind === 'workspace' && visibleBuildList(page)?.pendingDelete !== undefined)
  );
}
