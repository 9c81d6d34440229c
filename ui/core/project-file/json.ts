// JSON value helpers and the message shared by both project file versions.

export const NOT_A_PROJECT = 'This is not a Stepwright project.';

export type JsonObject = { [member: string]: unknown };

/** A JSON object; lists and null are not. */
export function isJsonObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
