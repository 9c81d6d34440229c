// Budget: reading and writing a project file of nearly 2,000,000 bytes (the
// largest the host accepts) takes at most 30 ms each (median).
import { expect, test } from 'vitest';
import { parseProject, serializeProject, type ProjectDocument } from '../../ui/core/index';
import { everyKindProject } from '../../ui/core/validate-fixtures';
import { expectMedianWithin } from './budget';

const BUDGET_MS = 30;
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
  const perUnit = bytes(1) - bytes(0);
  const units = Math.floor((FILE_LIMIT_BYTES - bytes(0)) / perUnit);
  const project = projectWithFill(units);
  return { project, text: serializeProject(project) };
}

const { project, text } = largestProject();

test('the benchmarked file is near the size limit', () => {
  expect(Buffer.byteLength(text)).toBeLessThanOrEqual(FILE_LIMIT_BYTES);
  expect(Buffer.byteLength(text)).toBeGreaterThan(FILE_LIMIT_BYTES * 0.99);
  expect(parseProject(text)).toEqual(project);
});

test('parseProject of a file near 2,000,000 bytes', async ({ bench }) => {
  const result = await bench('parseProject', () => {
    parseProject(text);
  }).run();
  expectMedianWithin('parseProject', result.latency, BUDGET_MS);
});

test('serializeProject of a project near 2,000,000 bytes', async ({ bench }) => {
  const result = await bench('serializeProject', () => {
    serializeProject(project);
  }).run();
  expectMedianWithin('serializeProject', result.latency, BUDGET_MS);
});
