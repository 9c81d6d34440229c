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
import { idleDraftSaving, type DraftSaving } from './draft-saving';
import { emptyHistory, type ProjectHistory } from './history-steps';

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

export interface StartNotice {
  text: { message?: string; warning?: string };
  /** The workspace state that shows it; none before the workspace first opens. */
  shownIn: UiState | undefined;
}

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
  /** Id of the cloud row of the project's last backup. */
  cloudProjectId: string | undefined;
  /** Time of the last confirmed backup. */
  cloudSavedAt: string | undefined;
  /** The user id of the account that owns that row; another account never writes to it. */
  cloudAccount: string | undefined;
  /**
   * Which project is open: an import or a new project starts another, so a
   * backup that finishes later links the project it saved, not the one shown.
   */
  lineage: number;
  history: ProjectHistory;
  draftSaving: DraftSaving;
  /** What the first workspace after start shows about the draft. */
  startNotice: StartNotice | undefined;
  /** Where "Insert into field" puts a variable; may have left the page since. */
  lastFocusedField: HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement | undefined;
  emailDialogOpen: boolean;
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
    cloudAccount: undefined,
    lineage: 0,
    history: emptyHistory(),
    draftSaving: idleDraftSaving(),
    startNotice: undefined,
    lastFocusedField: undefined,
    emailDialogOpen: false,
    localWorkspace: false,
    passwordSignIn: false,
  };
}
