// Opening a shortcut loses nothing: the document written for it reads back as
// the same property list as the file (same keys, values and types), but for
// Flowkiln's own client version, for every real sample file.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { compileWorkflow } from '../compile/workflow';
import { isBinaryPlist, readBinaryPlist } from '../plist/binary';
import { readXmlPlist } from '../plist/read';
import { plistEqual, type PlistValue } from '../plist/values';
import { seededRandom, withoutClientKeys } from './fixtures';
import { appleStyleShortcut, plistDocumentText } from './apple-style';
import { binaryPlistOf } from '../../testing/plistutil';
import { checkActions, validateProject } from '../validate/validate';
import { openImportedFile, SIGNED_SHORTCUT } from './open-file';

const SAMPLES = '../shared/shortcut-samples';

function readAny(bytes: Uint8Array): PlistValue {
  return isBinaryPlist(bytes)
    ? readBinaryPlist(bytes)
    : readXmlPlist(new TextDecoder().decode(bytes));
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

describe('random shortcuts written the way Apple’s app writes them', () => {
  const random = seededRandom(33);
  const documents = Array.from({ length: 40 }, (_, i) => appleStyleShortcut(random, 1 + (i % 12)));

  it.each(documents.map((document, i) => [i, document] as const))(
    'shortcut %i opens whole from XML and from binary',
    (_, document) => {
      const xml = plistDocumentText(document);
      for (const content of [xml, binaryPlistOf(xml)]) {
        const { project } = openImportedFile(content, 'Random.shortcut');
        const compiled = compileWorkflow(project);
        expect(checkActions(project)).toEqual([]);
        const written = withoutClientKeys(readXmlPlist(compiled));
        expect(plistEqual(written, withoutClientKeys(document))).toBe(true);
      }
    },
  );
});
