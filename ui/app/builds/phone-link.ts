// "Open on your iPhone": the link of one staged build, made after a Sign &
// stage or by "Show QR code", and "Copy link".
import { createBuildLink, signedFileName, type BuildSummary } from '../../cloud/builds';
import type { CloudClient } from '../../cloud/client';
import { showState, type App } from '../app';
import { errorText } from '../error-text';
import { workspaceAccount, type PageState, type PhoneLink } from '../state';

/** The panel to show: only the signed-in account's own link. */
export function visiblePhoneLink(page: PageState): PhoneLink | undefined {
  const link = page.phoneLink;
  return link !== undefined && link.userId === workspaceAccount(page) ? link : undefined;
}

/**
 * An error beside whatever the workspace shows: a link that could not be made
 * after a successful staging must not hide the staging's message.
 */
export function addWorkspaceError(app: App, error: string): void {
  const current = app.page.uiState;
  if (current.kind !== 'workspace') return;
  showState(app, { ...current, error });
  app.screen.revealNotice();
}

type LinkedBuild = Pick<BuildSummary, 'id' | 'name' | 'storagePath'>;

/** A fresh link for the build, named as its file in Downloads. */
export async function makePhoneLink(
  cloud: CloudClient,
  userId: string,
  build: LinkedBuild,
): Promise<PhoneLink> {
  const fileName = signedFileName(build.name);
  const link = await createBuildLink(cloud, build.storagePath, fileName);
  return { userId, buildId: build.id, fileName, ...link, copied: false };
}

/** "Show QR code" of a build in "Your builds". */
export async function showBuildQrCode(app: App, buildId: string): Promise<void> {
  const userId = workspaceAccount(app.page);
  const build = app.page.buildList.items.find((item) => item.id === buildId);
  if (userId === undefined || build === undefined || app.page.buildList.userId !== userId) return;
  try {
    app.page.phoneLink = await makePhoneLink(app.cloud, userId, build);
    app.screen.render();
  } catch (thrown) {
    addWorkspaceError(app, errorText(thrown));
  }
}

/** "Copy link": the panel's link onto the clipboard, from the click itself. */
export async function copyPhoneLink(app: App): Promise<void> {
  const link = visiblePhoneLink(app.page);
  if (link === undefined) return;
  try {
    if (typeof navigator === 'undefined' || navigator.clipboard === undefined) {
      throw new Error('The clipboard cannot be reached from this window.');
    }
    await navigator.clipboard.writeText(link.url);
    if (app.page.phoneLink === link) link.copied = true;
    app.screen.render();
  } catch (thrown) {
    addWorkspaceError(app, errorText(thrown));
  }
}

/** The panel goes with its build. */
export function forgetPhoneLink(page: PageState, buildId?: string): void {
  if (buildId === undefined || page.phoneLink?.buildId === buildId) page.phoneLink = undefined;
}
