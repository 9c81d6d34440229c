// Opening a shortcut of 500 actions written the way Apple's app writes them
// (UUIDs, references, kept actions), from the file's bytes to the project
// (budget 20 ms, in check-budgets.ts), beside JSON.parse of its project file;
// building it again (budget 10 ms); and refusing or opening bad input
// (damaged: 100 ms; deep or huge XML: 1 s).
import { bench, describe } from 'vitest';
import {
  compileWorkflow,
  openImportedFile,
  serializeProject,
  validateProject,
} from '../../ui/core/index';
import { appleStyleShortcut, plistDocumentText } from '../../ui/core/shortcut-file/apple-style';
import { seededRandom } from '../../ui/core/shortcut-file/fixtures';
import { binaryPlistOf } from '../../ui/testing/plistutil';

const xml = plistDocumentText(appleStyleShortcut(seededRandom(500), 500));
const xmlBytes = new TextEncoder().encode(xml);
// The same document as libplist writes it in binary.
const binaryBytes = binaryPlistOf(xml);
const { project } = openImportedFile(xmlBytes, 'Apple style.shortcut');
const projectFile = serializeProject(project);
if (!validateProject(project, compileWorkflow(project)).valid) {
  throw new Error('The opened benchmark shortcut is not valid.');
}

function open(bytes: Uint8Array): void {
  const opened = openImportedFile(bytes, 'Apple style.shortcut');
  if (opened.project.actions.length !== project.actions.length) {
    throw new Error('The shortcut did not open whole.');
  }
}

describe('opening a shortcut of 500 actions', () => {
  bench('XML shortcut', () => open(xmlBytes));
  bench('binary shortcut', () => open(binaryBytes));
  bench('JSON.parse of its project file', () => {
    JSON.parse(projectFile);
  });
});

describe('compiling an opened shortcut of 500 actions', () => {
  bench('compileWorkflow', () => {
    compileWorkflow(project);
  });
});

/** Opening bad input must end in a sentence (or a project), never in anything else. */
function refuseOrOpen(content: Uint8Array): void {
  try {
    openImportedFile(content, 'Bad.shortcut');
  } catch (error) {
    if (!(error instanceof Error) || error.message.length === 0) throw error;
  }
}

// A binary file cut short in its last object, and one whose array contains itself.
const cut = binaryBytes.slice(0, binaryBytes.length - 40);
const looped = binaryPlistOf('<plist><array><array/></array></plist>');
looped[looped.length - 33 - 2 - 1] = 0; // the outer array's one reference now names itself

const deep = new TextEncoder().encode(
  `<plist>${'<array>'.repeat(200_000)}${'</array>'.repeat(200_000)}</plist>`,
);
// As many elements as the import's size limit allows, in one action's parameters.
const tiny = new TextEncoder().encode(
  '<plist><dict><key>WFWorkflowActions</key><array><dict><key>WFWorkflowActionIdentifier</key>' +
    '<string>x</string><key>WFWorkflowActionParameters</key><dict><key>A</key><array>' +
    '<true/>'.repeat(280_000) +
    '</array></dict></dict></array></dict></plist>',
);

describe('bad input', () => {
  bench('a binary property list cut short', () => refuseOrOpen(cut));
  bench('a binary array that contains itself', () => refuseOrOpen(looped));
  bench('XML nested 200,000 levels deep', () => refuseOrOpen(deep));
  bench('XML of 280,000 tiny elements', () => refuseOrOpen(tiny));
});
