// "Save project to cloud": one backup attempt, started by the user.
import { saveProjectToCloud } from '../../cloud/projects';
import { endBusy, showNotice, startBusy, type App } from '../app';
import { errorText } from '../error-text';
import { noteProjectChange } from '../project/draft-saving';
import { currentDocument, takeNameField } from '../project/project';
import { relinkCloudRows } from '../project/project-snapshot';
import { workspaceAccount, type CloudLink } from '../state';

/** "9:05" for a morning time in the user's locale: hour without a leading zero. */
export function backupTimeText(updatedAt: string): string {
  return new Date(updatedAt).toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
}

export async function backUpProject(app: App): Promise<void> {
  if (app.page.uiState.kind !== 'workspace') return;
  const page = app.page;
  takeNameField(app, true);
  const lineage = page.lineage;
  startBusy(app, 'cloud-backup');
  try {
    const saved = await saveProjectToCloud(app.cloud, currentDocument(page), page.cloudProjectId);
    endBusy(page, 'cloud-backup');
    // Another account may have signed in while the backup ran: its row is not theirs.
    if (workspaceAccount(page) === saved.account) {
      linkCloudRow(app, lineage, {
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

/**
 * Links the row to the project that was saved: the one shown, if an import or
 * a new project has not replaced it meanwhile, and its undo steps, so that
 * undoing an edit or a later import does not lose the row.
 */
function linkCloudRow(app: App, lineage: number, link: CloudLink): void {
  relinkCloudRows(app.page, (snapshot) => (snapshot.lineage === lineage ? link : snapshot.cloud));
  noteProjectChange(app.drafts, app.page);
}
