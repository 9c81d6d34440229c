// Reading and writing a project file as large as the host accepts (2,000,000 bytes).
import { bench, describe } from 'vitest';
import { parseProject, serializeProject, type ProjectDocument } from '../../ui/core/index';
import { everyKindProject } from '../../ui/core/validate/fixtures';

const FILE_LIMIT_BYTES = 2_000_000;
const shared = { inputType: 'Text', showInShareSheet: true, quickActionSurfaces: [] };
// Text that needs escaping and multi-byte UTF-8, as long notes and bodies do.
const FILLER = 'Line of notes with "quotes", a \\ backslash, tabs\tand ✓ marks.\n';

function projectWithFill(units: number): ProjectDocument {
  const project = everyKindProject(500, shared);
  for (const action of project.actions) {
    const [firstKey] = Object.keys(action.params);
    action.params[firstKey] += FILLER.repeat(units);
  }
  return project;
}

/** The 500-action project whose file is as large as possible within the limit. */
function largestProject(): { project: ProjectDocument; text: string } {
  const bytes = (units: number) => Buffer.byteLength(serializeProject(projectWithFill(units)));
  const units = Math.floor((FILE_LIMIT_BYTES - bytes(0)) / (bytes(1) - bytes(0)));
  const project = projectWithFill(units);
  const text = serializeProject(project);
  const size = Buffer.byteLength(text);
  if (size > FILE_LIMIT_BYTES || size < FILE_LIMIT_BYTES * 0.99)
    throw new Error(`Unexpected file size ${size}.`);
  if (JSON.stringify(parseProject(text)) !== JSON.stringify(project))
    throw new Error('The file does not read back.');
  return { project, text };
}

describe('project file near 2,000,000 bytes', () => {
  const { project, text } = largestProject();

  bench('parseProject', () => {
    parseProject(text);
  });

  bench('serializeProject', () => {
    serializeProject(project);
  });
});
