// Conversion of the older project file form, whose actions hold their
// parameters directly as members, into a version 2 ProjectDocument.
import { createProject, DEFAULT_PROJECT_NAME } from '../catalogue/catalogue';
import { numberText } from '../text/number-text';
import { isJsonObject, NOT_A_PROJECT } from './json';
import type { PROJECT_FORMAT, ProjectAction, ProjectDocument } from '../types';

/** A version 1 project file as read; its members are checked during conversion. */
export interface ProjectDocumentV1 {
  format: typeof PROJECT_FORMAT;
  version: 1;
  name?: unknown;
  actions: readonly unknown[];
}

/**
 * Converts without the version 2 limits: any number of actions and any kind
 * (an unknown kind fails only when the project is built). Shapes the
 * conversion cannot express as text (a name that is not text, an entry that is
 * not an object, an id or kind that is not text, a list or object as a
 * parameter) are refused.
 */
export function migrateProjectV1(document: ProjectDocumentV1): ProjectDocument {
  const name = document.name === undefined ? DEFAULT_PROJECT_NAME : document.name;
  if (typeof name !== 'string') throw new Error(NOT_A_PROJECT);
  return createProject(name, document.actions.map(migrateAction));
}

function migrateAction(entry: unknown): ProjectAction {
  if (!isJsonObject(entry)) throw new Error(NOT_A_PROJECT);
  const { id, kind } = entry;
  if (typeof id !== 'string' || typeof kind !== 'string') throw new Error(NOT_A_PROJECT);
  const params: [string, string][] = [];
  for (const [key, value] of Object.entries(entry)) {
    if (key !== 'id' && key !== 'kind') params.push([key, parameterText(value)]);
  }
  // fromEntries defines own members, so a "__proto__" parameter stays a plain key.
  return { id, kind, params: Object.fromEntries(params) };
}

function parameterText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value === null) return '';
  if (typeof value === 'number') return numberText(value);
  if (typeof value === 'boolean') return String(value);
  throw new Error(NOT_A_PROJECT);
}
