// The project as one value: what an undo step brings back and what a draft
// holds. Operations replace actions, their params and the workflow settings
// instead of changing them in place, so a snapshot shares them safely.
import type { CloudLink, PageState, ProjectSnapshot } from '../state';

export function cloudLinkOf(page: PageState): CloudLink | undefined {
  const { cloudProjectId, cloudSavedAt, cloudAccount } = page;
  if (cloudProjectId === undefined || cloudSavedAt === undefined || cloudAccount === undefined) {
    return undefined;
  }
  return { projectId: cloudProjectId, savedAt: cloudSavedAt, account: cloudAccount };
}

export function setCloudLinkFields(page: PageState, link: CloudLink | undefined): void {
  page.cloudProjectId = link?.projectId;
  page.cloudSavedAt = link?.savedAt;
  page.cloudAccount = link?.account;
}

export function takeSnapshot(page: PageState): ProjectSnapshot {
  return {
    name: page.projectName,
    actions: page.projectActions,
    workflow: page.projectWorkflow,
    keptWorkflow: page.projectKeptWorkflow,
    cloud: cloudLinkOf(page),
    lineage: page.lineage,
  };
}

/** Makes the snapshot the page's project; the name field shows its name again. */
export function applySnapshot(page: PageState, snapshot: ProjectSnapshot): void {
  page.projectName = snapshot.name;
  page.projectNameDraft = undefined;
  page.projectActions = [...snapshot.actions];
  page.projectWorkflow = snapshot.workflow;
  page.projectKeptWorkflow = snapshot.keptWorkflow;
  setCloudLinkFields(page, snapshot.cloud);
  page.lineage = snapshot.lineage;
}

/**
 * Gives the project and every undo and redo step the cloud link `relink`
 * returns for it (the same link: unchanged). True when the project's own
 * link changed.
 */
export function relinkCloudRows(
  page: PageState,
  relink: (snapshot: ProjectSnapshot) => CloudLink | undefined,
): boolean {
  const apply = (snapshot: ProjectSnapshot) => {
    const cloud = relink(snapshot);
    return cloud === snapshot.cloud ? snapshot : { ...snapshot, cloud };
  };
  page.history.past = page.history.past.map(apply);
  page.history.future = page.history.future.map(apply);
  const current = takeSnapshot(page);
  const cloud = relink(current);
  if (cloud === current.cloud) return false;
  setCloudLinkFields(page, cloud);
  return true;
}
