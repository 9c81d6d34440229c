// Opening a shortcut of 500 actions, from the file's bytes to the project
// (budget 20 ms, in check-budgets.ts), beside JSON.parse of the same project's file.
import { bench, describe } from 'vitest';
import { compileWorkflow, openImportedFile, serializeProject } from '../../ui/core/index';
import { everyKindProject } from '../../ui/core/validate/fixtures';
import { binaryPlistOf } from '../../ui/testing/plistutil';

const project = everyKindProject(500, {
  inputType: 'Text',
  showInShareSheet: true,
  quickActionSurfaces: [],
});
const xml = compileWorkflow(project);
const xmlBytes = new TextEncoder().encode(xml);
const projectFile = serializeProject(project);

// The same document as libplist writes it in binary.
const binaryBytes = binaryPlistOf(xml);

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
