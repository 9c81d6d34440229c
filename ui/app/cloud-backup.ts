// "Save project to cloud": one backup attempt, started by the user.
import { saveProjectToCloud } from '../cloud/projects';
import { endBusy, showNotice, startBusy, type App } from './app';
import { errorText } from './error-text';
import { currentDocument, takeNameField } from './project';

/** "9:05" for a morning time in the user's locale: hour without a leading zero. */
export function backupTimeText(updatedAt: string): string {
  return new Date(updatedAt).toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
}

export async function backUpProject(app: App): Promise<void> {
  if (app.page.uiState.kind !== 'workspace') return;
  const page = app.page;
  takeNameField(page, true);
  const imports = page.imports;
  startBusy(app, 'cloud-backup');
  try {
    const saved = await saveProjectToCloud(app.cloud, currentDocument(page), page.cloudProjectId);
    // The row belongs to the project an import has replaced meanwhile; the next
    // backup must not update it with the imported one.
    endBusy(page, 'cloud-backup');
    if (page.imports === imports) {
      page.cloudProjectId = saved.id;
      page.cloudSavedAt = saved.updatedAt;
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
