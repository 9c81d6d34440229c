// Budget: compiling and validating a 500-action project takes at most 5 ms (median).
import { expect, test } from 'vitest';
import { compileWorkflow, validateProject } from '../../ui/core/index';
import { everyKindProject } from '../../ui/core/validate-fixtures';
import { expectMedianWithin } from './budget';

const BUDGET_MS = 5;
const shared = { inputType: 'Text', showInShareSheet: true, quickActionSurfaces: [] };

test.for([
  ['run normally', undefined],
  ['in the Share Sheet', shared],
] as const)('compile and validate 500 actions of every kind, %s', async ([name, workflow], { bench }) => {
  const project = everyKindProject(500, workflow);
  // The project must be a valid one, or the validator would take a shorter path.
  expect(validateProject(project, compileWorkflow(project)).valid).toBe(true);

  let report = validateProject(project, '');
  const result = await bench('compileWorkflow + validateProject', () => {
    report = validateProject(project, compileWorkflow(project));
  }).run();
  expect(report.valid).toBe(true);
  expectMedianWithin(`compileWorkflow + validateProject, ${name}`, result.latency, BUDGET_MS);
});

// Not budgeted on its own: shows how the combined figure splits.
test('validateProject alone, 500 actions of every kind', async ({ bench }) => {
  const project = everyKindProject(500, shared);
  const compiled = compileWorkflow(project);
  let report = validateProject(project, '');
  const result = await bench('validateProject', () => {
    report = validateProject(project, compiled);
  }).run();
  expect(report.valid).toBe(true);
  console.info(`validateProject alone: median ${result.latency.p50.toFixed(2)} ms`);
});
