// "Your builds": the signed-in account's staged builds, 20 at a time, newest
// first, with deletion after a question in a dialog of the page.
import { deleteBuild, listBuilds } from '../../cloud/builds';
import type { App } from '../app';
import { deleteBuildQuestion } from './build-texts';
import { errorText } from '../error-text';
import { addWorkspaceError, forgetPhoneLink } from './phone-link';
import { workspaceAccount, type BuildListState, type PageState } from '../state';

export const BUILDS_PAGE_SIZE = 20;

/** The list to show: the signed-in account's own; none in the local workspace. */
export function visibleBuildList(page: PageState): BuildListState | undefined {
  const userId = workspaceAccount(page);
  if (userId === undefined) return undefined;
  const list = page.buildList;
  if (list.userId === userId) return list;
  // Another account's list, or none yet: shown empty and not yet loaded.
  return { ...list, userId, items: [], hasMore: false, loaded: false, pendingDelete: undefined };
}

/**
 * Loads a page of builds: from the start (`append` false) or after the items
 * shown. An answer that arrives after a newer load began, or for an account
 * no longer signed in, is dropped. A failure leaves the list as it was.
 */
async function load(app: App, append: boolean): Promise<void> {
  const userId = workspaceAccount(app.page);
  if (userId === undefined) return;
  const list = app.page.buildList;
  const sameUser = list.userId === userId;
  const offset = append && sameUser ? list.items.length : 0;
  list.generation += 1;
  const generation = list.generation;
  list.loading = true;
  app.screen.render();
  try {
    const page = await listBuilds(app.cloud, offset, BUILDS_PAGE_SIZE);
    if (list.generation !== generation || workspaceAccount(app.page) !== userId) return;
    const kept = offset === 0 ? [] : list.items;
    // A build staged meanwhile moves every later row down one: skip what is shown.
    const shown = new Set(kept.map((build) => build.id));
    list.items = [...kept, ...page.builds.filter((build) => !shown.has(build.id))];
    list.hasMore = page.hasMore;
    list.loaded = true;
    if (list.userId !== userId) list.pendingDelete = undefined;
    list.userId = userId;
    list.loading = false;
    app.screen.render();
  } catch (thrown) {
    if (list.generation !== generation) return;
    list.loading = false;
    addWorkspaceError(app, errorText(thrown));
  }
}

/** The first page again: on entering the workspace, after a staging and after a delete. */
export function refreshBuilds(app: App): Promise<void> {
  return load(app, false);
}

/** "Show more". */
export function showMoreBuilds(app: App): Promise<void> {
  return load(app, true);
}

/** "Delete" of a build: asks first. */
export function askToDeleteBuild(app: App, buildId: string, now: Date = new Date()): void {
  const list = visibleBuildList(app.page);
  const build = list?.items.find((item) => item.id === buildId);
  if (build === undefined) return;
  app.page.buildList.pendingDelete = {
    build,
    question: deleteBuildQuestion(build.name, build.createdAt, now),
  };
  app.screen.render();
}

/** "Keep": the question goes, the build stays. */
export function keepBuild(app: App): void {
  app.page.buildList.pendingDelete = undefined;
  app.screen.render();
}

/** "Delete" in the dialog: the object, then the row; then the list again. */
export async function confirmDeleteBuild(app: App): Promise<void> {
  const list = app.page.buildList;
  const pending = list.pendingDelete;
  list.pendingDelete = undefined;
  if (pending === undefined || list.userId !== workspaceAccount(app.page)) {
    app.screen.render();
    return;
  }
  app.screen.render();
  try {
    await deleteBuild(app.cloud, pending.build);
  } catch (thrown) {
    addWorkspaceError(app, errorText(thrown));
    return;
  }
  forgetPhoneLink(app.page, pending.build.id);
  await refreshBuilds(app);
}
