// The page's state: which screen is shown (`UiState`) and what lives for as
// long as the page does (the project, the cloud row, the flags).
import type { Session } from '@supabase/supabase-js';
import {
  createSampleProject,
  defaultWorkflowSettings,
  type ProjectAction,
  type WorkflowSettings,
} from '../core';
import { OPENING_MESSAGE } from '../identity';

/** Stands for "no account" in the local workspace; never sent anywhere, never read. */
export interface LocalSession {
  readonly local: true;
}

export const LOCAL_SESSION: LocalSession = Object.freeze({ local: true });

export type WorkspaceSession = Session | LocalSession;

export type UiState =
  | { kind: 'loading'; message: string }
  | { kind: 'signed-out'; message?: string; messageKind?: 'error' }
  | {
      kind: 'workspace';
      session: WorkspaceSession;
      message?: string;
      warning?: string;
      error?: string;
    }
  | { kind: 'error'; message: string };

export interface PageState {
  uiState: UiState;
  projectName: string;
  /**
   * What the user typed into the name field since it was last taken into
   * `projectName`, so a re-render does not lose it.
   */
  projectNameDraft: string | undefined;
  projectActions: ProjectAction[];
  projectWorkflow: WorkflowSettings;
  /** Id of the cloud row of the last backup in this page's life. */
  cloudProjectId: string | undefined;
  /** Time of the last confirmed backup. */
  cloudSavedAt: string | undefined;
  /** Imports so far: a backup that finishes after one saved the project it replaced. */
  imports: number;
  /** Where "Insert into field" puts a variable; may have left the page since. */
  lastFocusedField: HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement | undefined;
  emailDialogOpen: boolean;
  /** A file is being dragged over the window: the workspace shows where to drop it. */
  fileDragOver: boolean;
  localWorkspace: boolean;
  /** The current sign-in came through the password form. */
  passwordSignIn: boolean;
}

export function initialPageState(): PageState {
  const sample = createSampleProject();
  return {
    uiState: { kind: 'loading', message: OPENING_MESSAGE },
    projectName: sample.name,
    projectNameDraft: undefined,
    projectActions: sample.actions,
    projectWorkflow: sample.workflow ?? defaultWorkflowSettings(),
    cloudProjectId: undefined,
    cloudSavedAt: undefined,
    imports: 0,
    lastFocusedField: undefined,
    emailDialogOpen: false,
    fileDragOver: false,
    localWorkspace: false,
    passwordSignIn: false,
  };
}
