// The draft: what is on screen (the project, the name field's text, the cloud
// row it belongs to) as one line of JSON, and reading it back. The reader
// refuses anything it does not fully understand, so an unreadable draft is
// never half taken. What an opened shortcut keeps is carried in the typed
// form of project files.
import {
  dictJson,
  keptActionJson,
  readKeptAction,
  readKeptWorkflow,
  type PlistDict,
  type ProjectAction,
  type WorkflowSettings,
} from '../../core';
import type { CloudLink, PageState } from '../state';
import { cloudLinkOf } from './project-snapshot';

export const DRAFT_FORMAT = 'flowkiln-draft';
export const DRAFT_VERSION = 1;

export interface DraftContent {
  name: string;
  /** The name field's text when it differs from the committed name. */
  typedName: string | undefined;
  actions: ProjectAction[];
  workflow: WorkflowSettings;
  keptWorkflow: PlistDict | undefined;
  cloud: CloudLink | undefined;
}

export function draftText(page: PageState): string {
  const { projectWorkflow: workflow, projectKeptWorkflow: keptWorkflow } = page;
  return JSON.stringify({
    format: DRAFT_FORMAT,
    version: DRAFT_VERSION,
    name: page.projectName,
    typedName: page.projectNameDraft,
    workflow: {
      inputType: workflow.inputType,
      showInShareSheet: workflow.showInShareSheet,
      quickActionSurfaces: workflow.quickActionSurfaces,
    },
    keptWorkflow: keptWorkflow === undefined ? undefined : dictJson(keptWorkflow),
    actions: page.projectActions.map((action) => {
      const { id, kind, params } = action;
      return { id, kind, params, ...keptActionJson(action) };
    }),
    cloud: cloudLinkOf(page),
  });
}

const UNREADABLE = 'The draft is not one this version can read.';

type JsonObject = Record<string, unknown>;

function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function check(condition: boolean): asserts condition {
  if (!condition) throw new Error(UNREADABLE);
}

function optionalText(value: unknown): string | undefined {
  check(value === undefined || typeof value === 'string');
  return value;
}

/** The draft's content; throws a sentence for text that is not a whole draft of this version. */
export function readDraft(text: string): DraftContent {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    throw new Error(UNREADABLE);
  }
  check(isObject(value) && value.format === DRAFT_FORMAT && value.version === DRAFT_VERSION);
  check(typeof value.name === 'string' && Array.isArray(value.actions));
  return {
    name: value.name,
    typedName: optionalText(value.typedName),
    workflow: readWorkflow(value.workflow),
    keptWorkflow: readKept(() => readKeptWorkflow(value.keptWorkflow)),
    actions: value.actions.map(readAction),
    cloud: readCloud(value.cloud),
  };
}

function readWorkflow(value: unknown): WorkflowSettings {
  check(isObject(value));
  const { inputType, showInShareSheet, quickActionSurfaces } = value;
  check(typeof inputType === 'string' && typeof showInShareSheet === 'boolean');
  check(Array.isArray(quickActionSurfaces));
  return { inputType, showInShareSheet, quickActionSurfaces };
}

function readAction(value: unknown): ProjectAction {
  check(isObject(value) && typeof value.id === 'string' && typeof value.kind === 'string');
  const params = value.params;
  check(isObject(params) && Object.values(params).every((member) => typeof member === 'string'));
  // A fresh object from the JSON reader; a "__proto__" member in it is plain data.
  const action = { id: value.id, kind: value.kind, params: params as Record<string, string> };
  const { kind } = action;
  return { ...action, ...readKept(() => readKeptAction(value, kind)) };
}

/** What `read` gives; the draft is unreadable when kept values are not of the typed form. */
function readKept<T>(read: () => T): T {
  try {
    return read();
  } catch {
    throw new Error(UNREADABLE);
  }
}

function readCloud(value: unknown): CloudLink | undefined {
  if (value === undefined) return undefined;
  check(isObject(value));
  const { projectId, savedAt, account } = value;
  check(typeof projectId === 'string' && typeof savedAt === 'string');
  check(typeof account === 'string');
  return { projectId, savedAt, account };
}
