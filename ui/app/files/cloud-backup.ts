// "Save project to cloud": one backup attempt, started by the user.
import { saveProjectToCloud } from '../../cloud/projects';
import { endBusy, showNotice, startBusy, type App } from '../app';
import { errorText } from '../error-text';
import { noteProjectChange } from '../project/draft-saving';
import { currentDocument, takeNameField } from '../project/project';
import {
  setCloudLinkFields,
  type CloudLink,
  type ProjectSnapshot,
} from '../project/project-snapshot';
import type { PageState } from '../state';

/** "9:05" for a morning time in the user's locale: hour without a leading zero. */
export function backupTimeText(updatedAt: string): string {
  return new Date(updatedAt).toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
}

export async function backUpProject(app: App): Promise<void> {
  if (app.page.uiState.kind !== 'workspace') return;
  const page = app.page;
  takeNameField(page, true);
  const lineage = page.lineage;
  startBusy(app, 'cloud-backup');
  try {
    const saved = await saveProjectToCloud(app.cloud, currentDocument(page), page.cloudProjectId);
    endBusy(page, 'cloud-backup');
    // Another account may have signed in while the backup ran: its row is not theirs.
    if (workspaceAccount(page) === saved.account) {
      linkCloudRow(page, lineage, {
        projectId: saved.id,
        savedAt: saved.updatedAt,
        account: saved.account,
      });
    }
    showNotice(
      app,
      `Cloud backup verified at ${backupTimeText(saved.updatedAt)}. To send an installable file to your iPhone, choose Sign & stage for iPhone.`,
    );
  } catch (thrown) {
    endBusy(page, 'cloud-backup');
    showNotice(app, undefined, errorText(thrown));
  }
}

function workspaceAccount(page: PageState): string | undefined {
  const shown = page.uiState;
  return shown.kind === 'workspace' && !('local' in shown.session)
    ? shown.session.user.id
    : undefined;
}

/**
 * Links the row to the project that was saved: the one shown, if an import or
 * a new project has not replaced it meanwhile, and its undo steps, so that
 * undoing an edit or a later import does not lose the row.
 */
function linkCloudRow(page: PageState, lineage: number, link: CloudLink): void {
  const linked = (snapshot: ProjectSnapshot) =>
    snapshot.lineage === lineage ? { ...snapshot, cloud: link } : snapshot;
  page.history.past = page.history.past.map(linked);
  page.history.future = page.history.future.map(linked);
  if (page.lineage === lineage) setCloudLinkFields(page, link);
  noteProjectChange(page);
}
