// Cloud backup of the editable project in `shortcut_projects`, confirmed by
// reading the row back.
import { projectFileValue, type ProjectDocument } from '../core';
import type { CloudClient } from './client';

export interface CloudBackup {
  id: string;
  updatedAt: string;
  /** The user id of the account the row belongs to. */
  account: string;
}

interface SavedRow {
  id?: string;
  updated_at?: string;
}

export async function saveProjectToCloud(
  cloud: CloudClient,
  document: ProjectDocument,
  existingId: string | undefined,
): Promise<CloudBackup> {
  const { data: userData, error: userError } = await cloud.auth.getUser();
  if (userError || !userData.user) throw new Error('Sign in before saving to the cloud.');

  // The project file's own JSON value: typed values of what an opened
  // shortcut keeps survive the database's JSON as they survive a file.
  const project = projectFileValue(document);
  const row = {
    user_id: userData.user.id,
    name: document.name,
    schema_version: project.version,
    project,
  };
  const table = cloud.from('shortcut_projects');
  const written =
    existingId === undefined
      ? await table.insert(row).select('id,updated_at').single<SavedRow>()
      : await table.update(row).eq('id', existingId).select('id,updated_at').single<SavedRow>();
  if (written.error) throw written.error;
  const { id, updated_at: updatedAt } = written.data ?? {};
  if (!id || !updatedAt) throw new Error('The cloud did not confirm the saved project.');

  const readBack = await cloud
    .from('shortcut_projects')
    .select('id,name,updated_at')
    .eq('id', id)
    .single<{ id: string; name: string; updated_at: string }>();
  if (readBack.error) throw readBack.error;
  if (!readBack.data || readBack.data.name !== document.name) {
    throw new Error('The cloud copy could not be verified.');
  }
  return { id: readBack.data.id, updatedAt: readBack.data.updated_at, account: row.user_id };
}
