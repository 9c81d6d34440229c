// Reading action parameters for the compiler. Project files may hold
// parameters that are missing or not text; the compiler cannot write those.

import type { ProjectAction } from '../types';

function missingOrNotText(action: ProjectAction, key: string): Error {
  return new Error(`Parameter “${key}” of the “${action.kind}” action is missing or is not text.`);
}

function lookUp(action: ProjectAction, key: string): unknown {
  const params: unknown = action.params;
  if (params === null || typeof params !== 'object' || Array.isArray(params)) return undefined;
  return Object.hasOwn(params, key) ? (params as Record<string, unknown>)[key] : undefined;
}

/** A parameter the compiler needs: it must be present and text. */
export function requiredParam(action: ProjectAction, key: string): string {
  const value = lookUp(action, key);
  if (typeof value !== 'string') throw missingOrNotText(action, key);
  return value;
}

/** A parameter with a fallback: undefined when absent, but still an error when present and not text. */
export function optionalParam(action: ProjectAction, key: string): string | undefined {
  const value = lookUp(action, key);
  if (value === undefined) return undefined;
  if (typeof value !== 'string') throw missingOrNotText(action, key);
  return value;
}
