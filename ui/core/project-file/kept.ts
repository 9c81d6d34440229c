// What an opened shortcut keeps, in project files of version 3: a kept
// action's Apple action, a known action's kept parameters and the document's
// own keys, each a dictionary in the typed JSON form of plist-json.ts.
import type { PlistDict } from '../plist/values';
import { KEPT_KIND, type ProjectAction, type ProjectDocument } from '../types';
import { isJsonObject, type JsonObject } from './json';
import { dictJson, NotPlistJson, readDictJson } from './plist-json';

/** Whether the project holds anything only version 3 can carry. */
export function holdsKeptContent(project: ProjectDocument): boolean {
  return (
    project.keptWorkflow !== undefined ||
    project.actions.some((action) => action.apple !== undefined || action.keptParams !== undefined)
  );
}

/** The action's kept members in JSON form; none for an action made in Flowkiln. */
export function keptActionJson(action: ProjectAction): JsonObject {
  return {
    ...(action.apple === undefined ? {} : { apple: dictJson(action.apple) }),
    ...(action.keptParams === undefined ? {} : { keptParams: action.keptParams.map(dictJson) }),
  };
}

/**
 * The kept members of an action entry of `kind`: a kept action must hold its
 * Apple action and nothing else kept, an action of another kind may hold kept
 * parameters. NotPlistJson for anything else.
 */
export function readKeptAction(entry: JsonObject, kind: string): Partial<ProjectAction> {
  const { apple, keptParams } = entry;
  if (kind === KEPT_KIND) {
    if (keptParams !== undefined) throw new NotPlistJson('A kept action with kept parameters.');
    return { apple: readDictJson(apple) };
  }
  if (apple !== undefined) throw new NotPlistJson('An Apple action on an action of a kind.');
  if (keptParams === undefined) return {};
  if (!Array.isArray(keptParams)) throw new NotPlistJson('Kept parameters that are not a list.');
  return { keptParams: keptParams.map((params: unknown) => readDictJson(params)) };
}

/** The document's kept keys, when the member is present. */
export function readKeptWorkflow(value: unknown): PlistDict | undefined {
  if (value === undefined) return undefined;
  if (!isJsonObject(value)) throw new NotPlistJson('Kept workflow keys that are not an object.');
  return readDictJson(value);
}
