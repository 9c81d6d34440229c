// The page's state: which screen is shown (`UiState`) and what lives for as
// long as the page does (the project, the cloud row, the flags).
import type { Session } from '@supabase/supabase-js';
import {
  createSampleProject,
  defaultWorkflowSettings,
  type ProjectAction,
  type WorkflowSettings,
} from '../core';
import type { BuildSummary } from '../cloud/builds';
import { OPENING_MESSAGE } from '../identity';
import { NO_PROBLEMS, type ProblemMarks } from './problems/marks';
import { idleDraftSaving, type DraftSaving } from './project/draft-saving';
import { emptyHistory, type ProjectHistory } from './project/history-steps';

/** Stands for "no account" in the local workspace; never sent anywhere, never read. */
export interface LocalSession {
  readonly local: true;
}

export const LOCAL_SESSION: LocalSession = Object.freeze({ local: true });

export type WorkspaceSession = Session | LocalSession;

/** A card's field or a select of the form: what "Insert into field" can target. */
export type FieldElement = HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement;

export type BuildMode = 'validate' | 'sign';

/**
 * A button whose operation is running. It shows disabled until that
 * operation ends; the build buttons say which of the two rows was pressed.
 */
export type BusyButton =
  'email-link' | 'password-sign-in' | 'cloud-backup' | `${BuildMode}-${'toolbar' | 'build-bar'}`;

export type UiState =
  | { kind: 'loading'; message: string }
  | { kind: 'signed-out'; message?: string; messageKind?: 'error' }
  | {
      kind: 'workspace';
      session: WorkspaceSession;
      message?: string;
      warning?: string;
      error?: string;
      /** A failed build's `error` in lines; see problems/notice.ts. */
      errorLines?: ErrorLines;
    }
  | { kind: 'error'; message: string };

/** `error` as its lead-in and the lines after it: `error` is all of them joined by spaces. */
export interface ErrorLines {
  readonly lead: string;
  readonly lines: readonly string[];
  /** The user asked to see every line. */
  readonly showAll?: boolean;
}

/** The "Open on your iPhone" panel: a link to one staged build. */
export interface PhoneLink {
  /** The account the build belongs to; the panel shows only while it is signed in. */
  userId: string;
  buildId: string;
  /** The name the phone saves the file under. */
  fileName: string;
  url: string;
  /** When the link stops working (ISO time). */
  expiresAt: string;
  /** The link was copied since it was made. */
  copied: boolean;
}

/** A delete of a build, waiting for "Delete" or "Keep". */
export interface PendingBuildDelete {
  build: BuildSummary;
  /** The dialog's question. */
  question: string;
}

/** "Your builds": the signed-in account's staged builds, newest first. */
export interface BuildListState {
  /** The account the items belong to; another account's list is never shown. */
  userId: string | undefined;
  items: BuildSummary[];
  hasMore: boolean;
  /** A first page has arrived for `userId`: only then is an empty list "No builds staged yet." */
  loaded: boolean;
  loading: boolean;
  /** Counts loads; an answer to an older one is dropped. */
  generation: number;
  pendingDelete: PendingBuildDelete | undefined;
}

export function emptyBuildList(): BuildListState {
  return {
    userId: undefined,
    items: [],
    hasMore: false,
    loaded: false,
    loading: false,
    generation: 0,
    pendingDelete: undefined,
  };
}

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
  lastFocusedField: FieldElement | undefined;
  /** Buttons whose operation runs; the others stay usable. */
  busyButtons: BusyButton[];
  emailDialogOpen: boolean;
  /** A file is being dragged over the window: the workspace shows where to drop it. */
  fileDragOver: boolean;
  localWorkspace: boolean;
  /** The current sign-in came through the password form. */
  passwordSignIn: boolean;
  /** The findings marked on the fields and cards; see problems/marks.ts. */
  problems: ProblemMarks;
  /** A build found problems, so every edit checks the project again. */
  marksLive: boolean;
  phoneLink: PhoneLink | undefined;
  buildList: BuildListState;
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
    busyButtons: [],
    emailDialogOpen: false,
    fileDragOver: false,
    localWorkspace: false,
    passwordSignIn: false,
    problems: NO_PROBLEMS,
    marksLive: false,
    phoneLink: undefined,
    buildList: emptyBuildList(),
  };
}
