// Opening a file chosen for import: a project file or a shortcut, told apart
// by its content rather than its name.
import { DEFAULT_PROJECT_NAME } from '../catalogue/catalogue';
import { isBinaryPlist, readBinaryPlist } from '../plist/binary';
import { readPlainDocument } from '../plist/plain-read';
import { readXmlPlist } from '../plist/read';
import { NotAPropertyList, type PlistValue } from '../plist/values';
import { parseProject } from '../project-file/format';
import { readShortcut, type OpenedShortcut } from './reader';

export const SIGNED_SHORTCUT =
  'This shortcut is signed, and Flowkiln opens unsigned shortcuts only. Open the unsigned file it was built from, or a Flowkiln project file.';

/** The largest file import opens, in bytes, as the host's project read allows. */
export const IMPORT_SIZE_LIMIT = 2_000_000;
export const IMPORT_TOO_LARGE = 'The selected project is too large.';
export const DAMAGED_PROPERTY_LIST = 'This property list is damaged and cannot be opened.';

const SIGNED_MAGIC = [0x41, 0x45, 0x41, 0x31]; // "AEA1": an Apple Encrypted Archive

// Extensions a shortcut's file name may end in; each is taken off the project's name.
// A shortcut saved under a project file's name is still a shortcut.
const SHORTCUT_EXTENSIONS = /(\.(shortcut|plist|unsigned|signed|bplist|xml|json))+$/i;

/** "Morning Routine.unsigned.shortcut" gives "Morning Routine". */
export function shortcutProjectName(fileName: string): string {
  const base = fileName.slice(Math.max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\')) + 1);
  const name = base.replace(SHORTCUT_EXTENSIONS, '');
  return name === '' ? DEFAULT_PROJECT_NAME : name;
}

function startsWith(bytes: Uint8Array, magic: readonly number[]): boolean {
  return bytes.length >= magic.length && magic.every((byte, i) => bytes[i] === byte);
}

function projectFile(text: string): OpenedShortcut {
  return { project: parseProject(text), keptCount: 0 };
}

/** The value of a property list's content; the damaged sentence when it cannot be read. */
function readPropertyList(read: () => PlistValue): PlistValue {
  try {
    return read();
  } catch (error) {
    if (error instanceof NotAPropertyList) throw new Error(DAMAGED_PROPERTY_LIST, { cause: error });
    throw error;
  }
}

/**
 * The project of a file's content: a signed shortcut is refused, a property
 * list must be readable and a shortcut, and anything else is read as a
 * project file, whose reader gives the message for what is neither. Text
 * that begins with "<" is markup, never JSON, so it is read as a property list.
 */
export function openImportedFile(content: Uint8Array | string, fileName: string): OpenedShortcut {
  const signed =
    typeof content === 'string' ? content.startsWith('AEA1') : startsWith(content, SIGNED_MAGIC);
  if (signed) throw new Error(SIGNED_SHORTCUT);
  if (typeof content !== 'string' && isBinaryPlist(content)) {
    const document = readPropertyList(() => readBinaryPlist(content));
    return readShortcut(document, shortcutProjectName(fileName));
  }
  // The decoder drops a leading byte-order mark, which editors on Windows often write.
  const text =
    typeof content === 'string'
      ? content.replace(/^\uFEFF/, '')
      : new TextDecoder().decode(content);
  if (text.trimStart().startsWith('<')) {
    const document = readPropertyList(() => readPlainDocument(text) ?? readXmlPlist(text));
    return readShortcut(document, shortcutProjectName(fileName));
  }
  return projectFile(text);
}
