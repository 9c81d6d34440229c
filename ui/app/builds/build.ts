// `runBuild`: Validate (compile, validate, save the unsigned file) or
// Sign & stage (compile, validate, sign, stage in the cloud). Both check the
// project alike, then each mode goes on in a function of its own.
import { trackEvent } from '../../cloud/analytics';
import { stageSignedBuild, type StagedBuild } from '../../cloud/builds';
import {
  checkActions,
  checkProject,
  compileWorkflow,
  findingText,
  sanitizeFileName,
  type ProjectDocument,
} from '../../core';
import { endBusy, showState, startBusy, type App } from '../app';
import { refreshBuilds } from './build-list';
import { errorText } from '../error-text';
import { saveUnsignedFile, signShortcut } from './file-output';
import { makePhoneLink } from './phone-link';
import { markBuildFindings } from '../problems/marks';
import { currentDocument, takeNameField } from '../project/project';
import {
  inLocalWorkspace,
  sessionUserId,
  type BuildMode,
  type BusyButton,
  type PageState,
  type UiState,
  type WorkspaceSession,
} from '../state';
import { SIGN_IN_INVITATION } from '../session/transitions';

export type { BuildMode } from '../state';

const SIGNING_OUTAGE = 'Signing is temporarily unavailable';

/** One build as it runs: what both modes need to finish it. */
interface BuildRun {
  app: App;
  session: WorkspaceSession;
  /** The file name's stem of the shortcut. */
  stem: string;
  button: BusyButton | undefined;
}

/** A project that passed: its compiled text and how many Apple actions it holds. */
interface PassedProject {
  compiled: string;
  actionCount: number;
}

export async function runBuild(
  app: App,
  mode: BuildMode,
  button: BusyButton | undefined,
): Promise<void> {
  const page = app.page;
  const started = page.uiState;
  if (started.kind !== 'workspace') return;
  takeNameField(app, false);
  if (mode === 'sign') {
    trackEvent(app.cloud, 'sign_export_attempted', {
      action_count: page.projectActions.length,
      local_mode: inLocalWorkspace(page),
    });
  }
  const run: BuildRun = {
    app,
    session: started.session,
    stem: sanitizeFileName(page.projectName),
    button,
  };
  startBusy(app, button);
  // The panel shows the build of the last staging, or none once another begins.
  if (mode === 'sign') page.phoneLink = undefined;

  const checked = compileAndCheck(page, currentDocument(page));
  if ('lines' in checked) {
    finish(run, needsAttention(mode, run.session, checked.lines));
    return;
  }
  trackEvent(app.cloud, 'validation_succeeded', {
    action_count: checked.actionCount,
    build_mode: mode,
  });
  if (mode === 'validate') await saveValidated(run, checked);
  else await signAndStage(run, checked);
}

/** Validate: the unsigned file goes to Downloads (a download outside the host). */
async function saveValidated(run: BuildRun, { compiled, actionCount }: PassedProject) {
  let next: UiState;
  try {
    const path = await saveUnsignedFile(run.app.screen, run.stem, compiled);
    next = {
      kind: 'workspace',
      session: run.session,
      message: `Validated ${actionCount} Apple actions. Unsigned build saved to ${path}.`,
    };
  } catch (thrown) {
    next = needsAttention('validate', run.session, [errorText(thrown)]);
  }
  finish(run, next);
}

/**
 * Sign & stage: the signed file goes to Downloads and into the account's
 * staging, with a link for the phone. The local workspace has no account
 * yet: it invites the user to sign in.
 */
async function signAndStage(run: BuildRun, { compiled, actionCount }: PassedProject) {
  const { app, session, stem } = run;
  const page = app.page;
  const userId = sessionUserId(session);
  if (userId === undefined) {
    endBusy(page, run.button);
    showState(app, {
      kind: 'signed-out',
      message: `Your project passed validation with ${actionCount} Apple actions. ${SIGN_IN_INVITATION}`,
    });
    return;
  }
  let next: UiState;
  let staged: StagedBuild | undefined;
  try {
    const signed = await signShortcut(stem, compiled);
    staged = await stageSignedBuild(app.cloud, {
      name: stem,
      bytes: signed.bytes,
      actionCount,
      projectId: page.cloudProjectId,
    });
    trackEvent(app.cloud, 'shortcut_signed', { action_count: actionCount, cloud_staged: true });
    next = {
      kind: 'workspace',
      session,
      message: `Validated ${actionCount} Apple actions, signed successfully, and staged for iPhone and at ${signed.path}.`,
    };
  } catch (thrown) {
    next = await signingFailed(run, compiled, errorText(thrown));
  }
  if (staged !== undefined) {
    // Before the success shows, so that notice and panel appear together; a
    // link that cannot be made leaves the staging's success as it is.
    try {
      page.phoneLink = await makePhoneLink(app.cloud, userId, {
        id: staged.buildId,
        name: stem,
        storagePath: staged.path,
      });
    } catch (thrown) {
      if (next.kind === 'workspace') next = { ...next, error: errorText(thrown) };
    }
  }
  finish(run, next);
  if (staged !== undefined) await refreshBuilds(app);
}

/** Ends the build: its button is usable again and the screen shows `next`. */
function finish(run: BuildRun, next: UiState): void {
  endBusy(run.app.page, run.button);
  showState(run.app, next);
  if (
    next.kind === 'workspace' &&
    (next.error !== undefined || next.errorLines !== undefined || next.warning !== undefined)
  ) {
    run.app.screen.revealNotice();
  }
}

/**
 * Compiles and validates, and marks what the validator finds on the fields
 * (or clears the marks when it finds nothing). A project the compiler
 * refuses is marked with what can be found without a document.
 */
function compileAndCheck(
  page: PageState,
  document: ProjectDocument,
): PassedProject | { lines: string[] } {
  let compiled: string;
  try {
    compiled = compileWorkflow(document);
  } catch (thrown) {
    markBuildFindings(page, checkActions(document));
    return { lines: [errorText(thrown)] };
  }
  const { findings, actionCount } = checkProject(document, compiled);
  markBuildFindings(page, findings);
  if (findings.length > 0) return { lines: findings.map(findingText) };
  return { compiled, actionCount };
}

/**
 * Signing failed. While the signing service is out, the validated file is
 * kept as an unsigned build instead.
 */
async function signingFailed(run: BuildRun, compiled: string, text: string): Promise<UiState> {
  const { session } = run;
  if (!text.startsWith(SIGNING_OUTAGE)) return needsAttention('sign', session, [text]);
  try {
    const path = await saveUnsignedFile(run.app.screen, run.stem, compiled);
    return {
      kind: 'workspace',
      session,
      warning: `The community signing service is offline, so this Shortcut could not be staged for iPhone yet. Your validated unsigned Shortcut was saved to ${path}. You can keep editing, export the project, or retry signing later.`,
    };
  } catch (second) {
    return {
      kind: 'workspace',
      session,
      error: `Signing is offline, and the unsigned backup could not be saved. ${errorText(second)}`,
    };
  }
}

/** The notice of a build that did not go through: its lead-in, then one line per finding. */
function needsAttention(mode: BuildMode, session: WorkspaceSession, lines: string[]): UiState {
  const lead = mode === 'sign' ? 'Shortcut was not staged.' : 'Build needs attention.';
  return { kind: 'workspace', session, errorLines: { lead, lines } };
}
