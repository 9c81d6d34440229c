// Reading project files: every import check, in order; the first failure ends the import.
import { findActionDefinition } from '../catalogue/catalogue';
import { isJsonObject, NOT_A_PROJECT } from './json';
import { migrateProjectV1 } from './v1';
import {
  PROJECT_FORMAT,
  type ProjectAction,
  type ProjectDocument,
  type WorkflowSettings,
} from '../types';

const UNSUPPORTED_VERSION = 'Unsupported Stepwright project version.';
const INVALID_WORKFLOW = 'The project contains invalid workflow settings.';
const INVALID_ACTIONS = 'The project contains invalid or unsupported actions.';

/** The most actions a version 2 project file may hold. */
export const MAX_PROJECT_ACTIONS = 500;

/**
 * Parses project file text into a version 2 ProjectDocument. Members the
 * format does not define (in the document, its actions and the workflow
 * object) are left behind; params are kept whole, since every member of
 * them is the user's data.
 */
export function parseProject(text: string): ProjectDocument {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch (error) {
    throw new Error(error instanceof Error ? error.message : String(error), { cause: error });
  }
  if (!isJsonObject(value) || value.format !== PROJECT_FORMAT || !Array.isArray(value.actions)) {
    throw new Error(NOT_A_PROJECT);
  }
  if (value.version === 1) {
    const { name, actions } = value;
    return migrateProjectV1({ format: PROJECT_FORMAT, version: 1, name, actions });
  }
  if (value.version !== 2 || typeof value.name !== 'string') throw new Error(UNSUPPORTED_VERSION);

  const workflow = readWorkflow(value.workflow);
  const actions = readActions(value.actions);
  return {
    format: PROJECT_FORMAT,
    version: 2,
    name: value.name,
    ...(workflow === undefined ? {} : { workflow }),
    actions,
  };
}

function readWorkflow(value: unknown): WorkflowSettings | undefined {
  // null, false, 0 and empty text all stand for "no settings".
  if (value === undefined || value === null || value === false || value === 0 || value === '') {
    return undefined;
  }
  if (
    !isJsonObject(value) ||
    typeof value.inputType !== 'string' ||
    typeof value.showInShareSheet !== 'boolean' ||
    !Array.isArray(value.quickActionSurfaces)
  ) {
    throw new Error(INVALID_WORKFLOW);
  }
  return {
    inputType: value.inputType,
    showInShareSheet: value.showInShareSheet,
    quickActionSurfaces: [...value.quickActionSurfaces],
  };
}

function readActions(entries: unknown[]): ProjectAction[] {
  if (entries.length > MAX_PROJECT_ACTIONS) throw new Error(INVALID_ACTIONS);
  return entries.map((entry) => {
    if (!isJsonObject(entry) || typeof entry.id !== 'string' || typeof entry.kind !== 'string') {
      throw new Error(INVALID_ACTIONS);
    }
    if (findActionDefinition(entry.kind) === undefined) throw new Error(INVALID_ACTIONS);
    return { id: entry.id, kind: entry.kind, params: readParams(entry.params) };
  });
}

/**
 * The params of a version 2 action, every member in stored order, whether or
 * not the kind has a field of that key (a file may come from another release,
 * and a later export must give the same params back). A list or a value that
 * is not text is refused, since the project model holds text only and the
 * compiler would fail on it later.
 */
function readParams(value: unknown): Record<string, string> {
  if (!isJsonObject(value)) throw new Error(INVALID_ACTIONS);
  for (const member of Object.values(value)) {
    if (typeof member !== 'string') throw new Error(INVALID_ACTIONS);
  }
  // A fresh object from the JSON reader, owned by nobody else; its "__proto__" member, if any, is plain data.
  return value as Record<string, string>;
}
