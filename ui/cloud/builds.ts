// Staged builds: the bytes in the bucket `shortcut-builds`, the record in
// `shortcut_builds`. Staging leaves no object without its row; listing reads
// the rows newest first; a link lets a phone fetch one build for a day.
import type { CloudClient } from './client';

export const BUILDS_BUCKET = 'shortcut-builds';
const BUILDS_TABLE = 'shortcut_builds';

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

  const inserted = await cloud.from(BUILDS_TABLE).insert({
    id: buildId,
    user_id: userId,
    project_id: build.projectId ?? null,
    shortcut_name: build.name,
    status: 'signed',
    storage_path: path,
    action_count: build.actionCount,
    size_bytes: build.bytes.length,
  });
  if (inserted.error) {
    // The removal's own outcome is not looked at; the insert's error is what the user sees.
    await bucket.remove([path]).catch(() => undefined);
    throw inserted.error;
  }
  return { buildId, path };
}

/** The name a downloaded build gets: the one its file in Downloads has. */
export function signedFileName(stem: string): string {
  return `${stem}.signed.shortcut`;
}

/** One row of the account's builds, as the list shows it. */
export interface BuildSummary {
  id: string;
  /** The shortcut's file-name stem. */
  name: string;
  /** When it was staged, as the backend wrote it. */
  createdAt: string;
  actionCount: number;
  /** Absent for builds staged before sizes were recorded. */
  sizeBytes: number | undefined;
  storagePath: string;
}

export interface BuildPage {
  builds: BuildSummary[];
  /** Whether rows after these exist. */
  hasMore: boolean;
}

/** A row of `shortcut_builds` as the list reads it. */
export interface BuildRow {
  id: string;
  shortcut_name: string;
  created_at: string;
  action_count: number;
  size_bytes: number | null;
  storage_path: string;
}

/**
 * `limit` of the signed-in user's builds from `offset` on, newest first. One
 * row more than asked for tells whether there are more.
 */
export async function listBuilds(
  cloud: CloudClient,
  offset: number,
  limit: number,
): Promise<BuildPage> {
  const { data, error } = await cloud
    .from(BUILDS_TABLE)
    .select('id,shortcut_name,created_at,action_count,size_bytes,storage_path')
    .order('created_at', { ascending: false })
    // Builds staged in the same instant keep one order from page to page.
    .order('id', { ascending: true })
    .range(offset, offset + limit)
    .returns<BuildRow[]>();
  if (error) throw error;
  const rows = data ?? [];
  return {
    builds: rows.slice(0, limit).map((row) => ({
      id: row.id,
      name: row.shortcut_name,
      createdAt: row.created_at,
      actionCount: row.action_count,
      sizeBytes: row.size_bytes ?? undefined,
      storagePath: row.storage_path,
    })),
    hasMore: rows.length > limit,
  };
}

/** How long a build's link works: a day. */
export const BUILD_LINK_SECONDS = 24 * 60 * 60;

export interface BuildLink {
  url: string;
  /** When the link stops working, reckoned from just before it was asked for. */
  expiresAt: string;
}

/**
 * A link that delivers the staged object as the attachment `fileName`.
 *
 * The client joins the address the backend answers and the download name and
 * then encodes the whole with encodeURI: a "#" in the object's name would end
 * the address there, and a download name it already encoded is encoded twice.
 * So the link is put together again from the token, with the object's name
 * and the download name each encoded exactly once.
 */
export async function createBuildLink(
  cloud: CloudClient,
  storagePath: string,
  fileName: string,
): Promise<BuildLink> {
  const expiresAt = new Date(Date.now() + BUILD_LINK_SECONDS * 1000).toISOString();
  const { data, error } = await cloud.storage
    .from(BUILDS_BUCKET)
    .createSignedUrl(urlPath(storagePath), BUILD_LINK_SECONDS, { download: fileName });
  if (error) throw error;
  const signed = data?.signedUrl ?? '';
  const route = signed.indexOf('/object/sign/');
  const token = /[?&]token=([^&#]+)/.exec(signed)?.[1];
  if (route < 0 || token === undefined)
    throw new Error('The cloud did not give a link for the build.');
  const url = `${signed.slice(0, route)}/object/sign/${BUILDS_BUCKET}/${urlPath(storagePath)}?token=${token}&download=${encodeURIComponent(fileName)}`;
  return { url, expiresAt };
}

/**
 * Removes the build's object, then its row. An object already gone is no
 * failure: the row would otherwise stay in the list for good.
 */
export async function deleteBuild(
  cloud: CloudClient,
  build: Pick<BuildSummary, 'id' | 'storagePath'>,
): Promise<void> {
  const removed = await cloud.storage.from(BUILDS_BUCKET).remove([build.storagePath]);
  if (removed.error) throw removed.error;
  const deleted = await cloud.from(BUILDS_TABLE).delete().eq('id', build.id);
  if (deleted.error) throw deleted.error;
}
