// `runBuild`: Validate (compile, validate, save the unsigned file) or
// Sign & stage (compile, validate, sign, stage in the cloud).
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
import { makePhoneLink, sessionUserId } from './phone-link';
import { markBuildFindings } from '../problems/marks';
import { noticeError } from '../problems/notice';
import { currentDocument, takeNameField } from '../project/project';
import type { BuildMode, BusyButton, PageState, UiState } from '../state';
import { SIGN_IN_INVITATION } from '../session/transitions';

export type { BuildMode } from '../state';

const SIGNING_OUTAGE = 'Signing is temporarily unavailable';

export async function runBuild(
  app: App,
  mode: BuildMode,
  button: BusyButton | undefined,
): Promise<void> {
  const page = app.page;
  const started = page.uiState;
  if (started.kind !== 'workspace') return;
  const session = started.session;
  takeNameField(page, false);
  if (mode === 'sign') {
    trackEvent(app.cloud, 'sign_export_attempted', {
      action_count: page.projectActions.length,
      local_mode: page.localWorkspace,
    });
  }
  const stem = sanitizeFileName(page.projectName);
  let compiled = '';
  let staged: StagedBuild | undefined;
  startBusy(app, button);
  // The panel shows the build of the last staging, or none once another begins.
  if (mode === 'sign') page.phoneLink = undefined;

  let next: UiState;
  try {
    const checked = compileAndCheck(page, currentDocument(page));
    compiled = checked.compiled;
    const count = checked.actionCount;
    trackEvent(app.cloud, 'validation_succeeded', { action_count: count, build_mode: mode });

    if (mode === 'sign' && page.localWorkspace) {
      endBusy(page, button);
      page.localWorkspace = false;
      showState(app, {
        kind: 'signed-out',
        message: `Your project passed validation with ${count} Apple actions. ${SIGN_IN_INVITATION}`,
      });
      return;
    }
    if (mode === 'validate') {
      const path = await saveUnsignedFile(stem, compiled);
      next = {
        kind: 'workspace',
        session,
        message: `Validated ${count} Apple actions. Unsigned build saved to ${path}.`,
      };
    } else {
      const signed = await signShortcut(stem, compiled);
      staged = await stageSignedBuild(app.cloud, {
        name: stem,
        bytes: signed.bytes,
        actionCount: count,
        projectId: page.cloudProjectId,
      });
      trackEvent(app.cloud, 'shortcut_signed', { action_count: count, cloud_staged: true });
      next = {
        kind: 'workspace',
        session,
        message: `Validated ${count} Apple actions, signed successfully, and staged for iPhone and at ${signed.path}.`,
      };
    }
  } catch (thrown) {
    const lines = thrown instanceof BuildFindings ? thrown.lines : [errorText(thrown)];
    next = await failedBuildState(mode, session, stem, compiled, lines);
  }
  const userId = sessionUserId(session);
  if (staged !== undefined && userId !== undefined) {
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
  endBusy(page, button);
  showState(app, next);
  if (next.kind === 'workspace' && (next.error !== undefined || next.warning !== undefined)) {
    app.screen.revealNotice();
  }
  if (staged !== undefined) await refreshBuilds(app);
}

/** A build's findings, one line each; the message is the lines joined. */
class BuildFindings extends Error {
  constructor(readonly lines: string[]) {
    super(lines.join(' '));
  }
}

/**
 * Compiles and validates, and marks what the validator finds on the fields
 * (or clears the marks when it finds nothing); throws the findings. A project
 * the compiler refuses is marked with what can be found without a document.
 */
function compileAndCheck(
  page: PageState,
  document: ProjectDocument,
): { compiled: string; actionCount: number } {
  let compiled: string;
  try {
    compiled = compileWorkflow(document);
  } catch (thrown) {
    markBuildFindings(page, checkActions(document));
    throw thrown;
  }
  const { findings, actionCount } = checkProject(document, compiled);
  markBuildFindings(page, findings);
  if (findings.length > 0) throw new BuildFindings(findings.map(findingText));
  return { compiled, actionCount };
}

async function failedBuildState(
  mode: BuildMode,
  session: Extract<UiState, { kind: 'workspace' }>['session'],
  stem: string,
  compiled: string,
  lines: string[],
): Promise<UiState> {
  const text = lines.join(' ');
  if (mode === 'sign' && compiled !== '' && text.startsWith(SIGNING_OUTAGE)) {
    try {
      const path = await saveUnsignedFile(stem, compiled);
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
  const lead = mode === 'sign' ? 'Shortcut was not staged.' : 'Build needs attention.';
  return { kind: 'workspace', session, ...noticeError(lead, lines) };
}
