// The project as one value: what an undo step brings back and what a draft
// holds. Operations replace actions, their params and the workflow settings
// instead of changing them in place, so a snapshot shares them safely.
import type { ProjectAction, WorkflowSettings } from '../../core';
import type { PageState } from '../state';

/** The cloud row a project was last backed up to, and the account that owns it. */
export interface CloudLink {
  projectId: string;
  savedAt: string;
  /** The user id of the account that made the row. */
  account: string;
}

export interface ProjectSnapshot {
  /** The name as committed; the name field's pending text is not part of it. */
  readonly name: string;
  readonly actions: readonly ProjectAction[];
  readonly workflow: WorkflowSettings;
  readonly cloud: CloudLink | undefined;
  /** Which project this is: an import or a new project starts another. */
  readonly lineage: number;
}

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
  setCloudLinkFields(page, snapshot.cloud);
  page.lineage = snapshot.lineage;
}
