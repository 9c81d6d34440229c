// The native commands, one typed function each. Loaded on demand inside
// the host only; each rejects with the host's sentence unchanged.
import { invokeCommand } from './core';

export interface UnsignedShortcutRequest {
  name: string;
  xml: string;
}

export interface ProjectRequest {
  name: string;
  json: string;
}

export interface SavedFile {
  path: string;
}

export interface SignedFile extends SavedFile {
  /** The signed file's bytes exactly as the signing service answered them. */
  bytes: number[];
}

export async function saveUnsignedShortcut(request: UnsignedShortcutRequest): Promise<SavedFile> {
  return (await invokeCommand('save_unsigned_shortcut', { request })) as SavedFile;
}

export async function signAndStageShortcut(request: UnsignedShortcutRequest): Promise<SignedFile> {
  return (await invokeCommand('sign_and_stage_shortcut', { request })) as SignedFile;
}

export async function saveProject(request: ProjectRequest): Promise<SavedFile> {
  return (await invokeCommand('save_project', { request })) as SavedFile;
}

/** The text of the project file at `path`. */
export async function readProject(path: string): Promise<string> {
  return (await invokeCommand('read_project', { path })) as string;
}

/** Turns the host's base64 text into bytes; the engine's own decoder where it has one. */
function bytesOfBase64(text: string): Uint8Array {
  const engine = Uint8Array as unknown as { fromBase64?: (text: string) => Uint8Array };
  if (typeof engine.fromBase64 === 'function') return engine.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/**
 * The bytes of the file at `path`, with the checks and size limit of
 * `readProject`; the host sends them as base64 text, a third larger than the
 * file where a list of numbers would be about four times as large.
 */
export async function readFileBytes(path: string): Promise<Uint8Array> {
  return bytesOfBase64((await invokeCommand('read_file_bytes', { path })) as string);
}

/** Replaces the draft in the profile folder, atomically and flushed to the disk. */
export async function saveDraft(text: string): Promise<void> {
  await invokeCommand('save_draft', { text });
}

/** The draft's text; undefined when there is none. */
export async function readDraft(): Promise<string | undefined> {
  return ((await invokeCommand('read_draft')) as string | null) ?? undefined;
}

/** Moves the draft aside unchanged, beside any kept earlier; gives where it went. */
export async function keepDraftAside(): Promise<SavedFile> {
  return (await invokeCommand('keep_draft_aside')) as SavedFile;
}
