// Opening a shortcut of 500 actions, from the file's bytes to the project
// (budget 20 ms, in check-budgets.ts), beside JSON.parse of the same project's file.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { bench, describe } from 'vitest';
import { compileWorkflow, openImportedFile, serializeProject } from '../../ui/core/index';
import { everyKindProject } from '../../ui/core/validate-fixtures';

const project = everyKindProject(500, {
  inputType: 'Text',
  showInShareSheet: true,
  quickActionSurfaces: [],
});
const xml = compileWorkflow(project);
const xmlBytes = new TextEncoder().encode(xml);
const projectFile = serializeProject(project);

/** The same document as libplist writes it in binary. */
function binaryForm(): Uint8Array {
  const folder = mkdtempSync(join(tmpdir(), 'flowkiln-bench-'));
  try {
    writeFileSync(join(folder, 'a.xml'), xml);
    execFileSync('plistutil', [
      '-i',
      join(folder, 'a.xml'),
      '-o',
      join(folder, 'a.bin'),
      '-f',
      'bin',
    ]);
    return new Uint8Array(readFileSync(join(folder, 'a.bin')));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
const binaryBytes = binaryForm();

function open(bytes: Uint8Array): void {
  const opened = openImportedFile(bytes, 'Every kind.unsigned.shortcut');
  if (opened.project.actions.length !== 500) throw new Error('The shortcut did not open whole.');
}

describe('opening a shortcut of 500 actions', () => {
  bench('XML shortcut', () => open(xmlBytes));
  bench('binary shortcut', () => open(binaryBytes));
  bench('JSON.parse of the same project file', () => {
    JSON.parse(projectFile);
  });
});
