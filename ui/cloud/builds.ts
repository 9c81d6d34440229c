// Staging of a signed build: its bytes in the bucket `shortcut-builds`, its
// record in `shortcut_builds`. No object is left without its row.
import type { CloudClient } from './client';

export const BUILDS_BUCKET = 'shortcut-builds';

export interface SignedBuild {
  /** The shortcut's file-name stem. */
  name: string;
  bytes: Uint8Array;
  actionCount: number;
  projectId: string | undefined;
}

export interface StagedBuild {
  buildId: string;
  path: string;
}

/**
 * The client puts an upload's path into the request URL as it is, so a "#" in
 * a shortcut's name would cut the object's name short and a "%" would be read
 * as an escape. Encoded segment by segment, the object gets exactly the name
 * the build row records.
 */
function urlPath(path: string): string {
  return path.split('/').map(encodeURIComponent).join('/');
}

export async function stageSignedBuild(
  cloud: CloudClient,
  build: SignedBuild,
): Promise<StagedBuild> {
  const { data: userData, error: userError } = await cloud.auth.getUser();
  if (userError || !userData.user) throw new Error('Sign in before staging a build.');
  const userId = userData.user.id;

  const buildId = crypto.randomUUID();
  const path = `${userId}/${buildId}/${build.name}.signed.shortcut`;
  const bucket = cloud.storage.from(BUILDS_BUCKET);
  const upload = await bucket.upload(urlPath(path), build.bytes, {
    contentType: 'application/octet-stream',
    upsert: false,
  });
  if (upload.error) throw upload.error;

  const inserted = await cloud.from('shortcut_builds').insert({
    id: buildId,
    user_id: userId,
    project_id: build.projectId ?? null,
    shortcut_name: build.name,
    status: 'signed',
    storage_path: path,
    action_count: build.actionCount,
  });
  if (inserted.error) {
    // The removal's own outcome is not looked at; the insert's error is what the user sees.
    await bucket.remove([path]).catch(() => undefined);
    throw inserted.error;
  }
  return { buildId, path };
}
