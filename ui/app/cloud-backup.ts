// "Save project to cloud": one backup attempt, started by the user.
import { saveProjectToCloud } from '../cloud/projects';
import { showNotice, type App } from './app';
import { errorText } from './error-text';
import { currentDocument, takeNameField } from './project';

/** "9:05" for a morning time in the user's locale: hour without a leading zero. */
export function backupTimeText(updatedAt: string): string {
  return new Date(updatedAt).toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
}

export async function backUpProject(
  app: App,
  button: HTMLButtonElement | undefined,
): Promise<void> {
  if (app.page.uiState.kind !== 'workspace') return;
  if (button) {
    button.disabled = true;
    button.textContent = '☁ Saving…';
  }
  const page = app.page;
  takeNameField(page, true);
  const imports = page.imports;
  try {
    const saved = await saveProjectToCloud(app.cloud, currentDocument(page), page.cloudProjectId);
    // The row belongs to the project an import has replaced meanwhile; the next
    // backup must not update it with the imported one.
    if (page.imports === imports) {
      page.cloudProjectId = saved.id;
      page.cloudSavedAt = saved.updatedAt;
    }
    showNotice(
      app,
      `Cloud backup verified at ${backupTimeText(saved.updatedAt)}. To send an installable file to your iPhone, choose Sign & stage for iPhone.`,
    );
  } catch (thrown) {
    showNotice(app, undefined, errorText(thrown));
  }
}
