// Opening a shortcut loses nothing: the document written for it reads back as
// the same property list as the file (same keys, values and types), but for
// Flowkiln's own client version, for every real sample file.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { compileWorkflow } from '../compile/workflow';
import { isBinaryPlist, readBinaryPlist } from '../plist/binary';
import { readXmlPlist } from '../plist/read';
import { isPlistDict, plistEqual, type PlistDict, type PlistValue } from '../plist/values';
import { validateProject } from '../validate/validate';
import { openImportedFile, SIGNED_SHORTCUT } from './open-file';

const SAMPLES = '../shared/shortcut-samples';
const CLIENT_KEYS = ['WFWorkflowClientVersion', 'WFWorkflowClientRelease'];

function readAny(bytes: Uint8Array): PlistValue {
  return isBinaryPlist(bytes)
    ? readBinaryPlist(bytes)
    : readXmlPlist(new TextDecoder().decode(bytes));
}

/** The document without the keys Flowkiln writes its own values for. */
export function withoutClientKeys(value: PlistValue): PlistDict {
  if (!isPlistDict(value)) throw new Error('Not a dictionary.');
  const copy: PlistDict = Object.create(null);
  for (const key of Object.keys(value)) if (!CLIENT_KEYS.includes(key)) copy[key] = value[key];
  return copy;
}

describe('the real sample files', () => {
  const files = readdirSync(SAMPLES).filter((name) => name.endsWith('.shortcut'));

  it.each(files)('%s opens whole and is written back unchanged', (file) => {
    const bytes = new Uint8Array(readFileSync(join(SAMPLES, file)));
    let opened;
    try {
      opened = openImportedFile(bytes, file);
    } catch (error) {
      expect((error as Error).message).toBe(SIGNED_SHORTCUT);
      return;
    }
    const compiled = compileWorkflow(opened.project);
    expect(validateProject(opened.project, compiled).errors).toEqual([]);
    const original = withoutClientKeys(readAny(bytes));
    const written = withoutClientKeys(readXmlPlist(compiled));
    expect(plistEqual(written, original)).toBe(true);
  });
});
