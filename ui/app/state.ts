// The page's state: which screen is shown (`UiState`) and what lives for as
// long as the page does (the project, the cloud row, the flags). The bottom of
// app/: each slice's type and empty value live here, so the folders that
// change a slice import this file and it imports none of them.
import type { Session } from '@supabase/supabase-js';
import {
  createProject,
  createSampleProject,
  defaultWorkflowSettings,
  trimWhiteSpace,
  type PlistDict,
  type ProjectAction,
  type ProjectDocument,
  type WorkflowSettings,
} from '../core';
import type { BuildSummary } from '../cloud/builds';
import { OPENING_MESSAGE } from '../identity';

/** Stands for "no account" in the local workspace; never sent anywhere, never read. */
export interface LocalSession {
  readonly local: true;
}

export const LOCAL_SESSION: LocalSession = Object.freeze({ local: true });

export type WorkspaceSession = Session | LocalSession;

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
      /** An error of one paragraph. */
      error?: string;
      /** A failed build's error in lines, instead of `error`; see problems/notice.ts. */
      errorLines?: ErrorLines;
    }
  | { kind: 'error'; message: string };

/** An error as its lead-in and the lines after it; its text is all of them joined by spaces. */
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

/** The cloud row a project was last backed up to, and the account that owns it. */
export interface CloudLink {
  projectId: string;
  savedAt: string;
  /** The user id of the account that made the row. */
  account: string;
}

/** The project as one value: what an undo step brings back and what a draft holds. */
export interface ProjectSnapshot {
  /** The name as committed; the name field's pending text is not part of it. */
  readonly name: string;
  readonly actions: readonly ProjectAction[];
  readonly workflow: WorkflowSettings;
  readonly keptWorkflow: PlistDict | undefined;
  readonly cloud: CloudLink | undefined;
  /** Which project this is: an import or a new project starts another. */
  readonly lineage: number;
}

/** The field being typed into, whose step is already recorded. */
export interface OpenEdit {
  actionId: string;
  key: string;
  lastAt: number;
}

export interface ProjectHistory {
  /** The project before each step, oldest first. */
  past: ProjectSnapshot[];
  /** The project after each undone step, the next to redo last. */
  future: ProjectSnapshot[];
  openEdit: OpenEdit | undefined;
  /** The last project lineage number given out. */
  lineages: number;
}

export function emptyHistory(): ProjectHistory {
  return { past: [], future: [], openEdit: undefined, lineages: 0 };
}

/** A finding as the workspace marks it: by the action's id, which moving cards does not change. */
export interface Problem {
  /** Absent for a finding about the whole project. */
  readonly actionId?: string;
  /** The key of the action's field it concerns, where there is one. */
  readonly field?: string;
  /** Without the "Action <n>: " lead-in. */
  readonly sentence: string;
}

export interface ProblemMarks {
  /** Every finding, in the validator's order. */
  readonly all: readonly Problem[];
  /** The findings of each action, by its id. */
  readonly byAction: ReadonlyMap<string, readonly Problem[]>;
  /** The sentences of the findings about the project, shown under the name field. */
  readonly project: readonly string[];
}

export const NO_PROBLEMS: ProblemMarks = Object.freeze({
  all: [],
  byAction: new Map<string, readonly Problem[]>(),
  project: [],
});

export interface StartNotice {
  text: { message?: string; warning?: string };
  /** The number of the notice that shows it (`PageState.notice`); none before the workspace first opens. */
  shownIn: number | undefined;
}

export interface PageState {
  uiState: UiState;
  /**
   * Which notice the screen shows. Each state shown anew is a new notice with
   * the next number, drawn as a new element that is announced; a notice that
   * grows keeps its number, its element and the focus.
   */
  notice: number;
  projectName: string;
  /**
   * What the user typed into the name field since it was last taken into
   * `projectName`, so a re-render does not lose it.
   */
  projectNameDraft: string | undefined;
  projectActions: ProjectAction[];
  projectWorkflow: WorkflowSettings;
  /** An opened shortcut's own top-level keys, written back with it; none for a project made here. */
  projectKeptWorkflow: PlistDict | undefined;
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
  /** What the first workspace after start shows about the draft. */
  startNotice: StartNotice | undefined;
  /** Buttons whose operation runs; the others stay usable. */
  busyButtons: BusyButton[];
  emailDialogOpen: boolean;
  /** A file is being dragged over the window: the workspace shows where to drop it. */
  fileDragOver: boolean;
  /** The current sign-in came through the password form. */
  passwordSignIn: boolean;
  /** The findings marked on the fields and cards; see problems/marks.ts. */
  problems: ProblemMarks;
  /** A build found problems, so every edit checks the project again. */
  marksLive: boolean;
  phoneLink: PhoneLink | undefined;
  buildList: BuildListState;
}

/** The project state as a document named `name`, with what an opened shortcut keeps. */
export function documentNamed(page: PageState, name: string): ProjectDocument {
  const document = createProject(name, page.projectActions, page.projectWorkflow);
  const keptWorkflow = page.projectKeptWorkflow;
  return keptWorkflow === undefined ? document : { ...document, keptWorkflow };
}

export function initialPageState(): PageState {
  const sample = createSampleProject();
  return {
    uiState: { kind: 'loading', message: OPENING_MESSAGE },
    notice: 0,
    projectName: sample.name,
    projectNameDraft: undefined,
    projectActions: sample.actions,
    projectWorkflow: sample.workflow ?? defaultWorkflowSettings(),
    projectKeptWorkflow: undefined,
    cloudProjectId: undefined,
    cloudSavedAt: undefined,
    cloudAccount: undefined,
    lineage: 0,
    history: emptyHistory(),
    startNotice: undefined,
    busyButtons: [],
    emailDialogOpen: false,
    fileDragOver: false,
    passwordSignIn: false,
    problems: NO_PROBLEMS,
    marksLive: false,
    phoneLink: undefined,
    buildList: emptyBuildList(),
  };
}

/** The text the name field shows: what was typed, else the project's name. */
export function nameFieldText(page: PageState): string {
  return page.projectNameDraft ?? page.projectName;
}

/** Typed text that leaving the name field would take as a new name. */
export function hasPendingName(page: PageState): boolean {
  const typed = page.projectNameDraft === undefined ? '' : trimWhiteSpace(page.projectNameDraft);
  return typed !== '' && typed !== page.projectName;
}

/** The account of a session; none for the local workspace. */
export function sessionUserId(session: WorkspaceSession): string | undefined {
  return 'user' in session ? session.user.id : undefined;
}

/** The account whose workspace is shown; none in the local workspace or outside the workspace. */
export function workspaceAccount(page: PageState): string | undefined {
  const shown = page.uiState;
  return shown.kind === 'workspace' ? sessionUserId(shown.session) : undefined;
}

/**
 * The local workspace is shown: the user opened the workspace without an
 * account. Worked out from the session the workspace shows, so any sign-in,
 * which opens the workspace of its session, ends it.
 */
export function inLocalWorkspace(page: PageState): boolean {
  return page.uiState.kind === 'workspace' && workspaceAccount(page) === undefined;
}
