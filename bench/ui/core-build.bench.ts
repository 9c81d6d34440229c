// What a build makes the user wait for before anything is written: compileWorkflow,
// validateProject and the flat text that is written out, for a 500-action project
// of every kind.
import { bench, describe } from 'vitest';
import {
  compileWorkflow,
  validateProject,
  type ProjectDocument,
  type WorkflowSettings,
} from '../../ui/core/index';
import { everyKindProject } from '../../ui/core/validate/fixtures';

const shared: WorkflowSettings = {
  inputType: 'Text',
  showInShareSheet: true,
  quickActionSurfaces: [],
};

function validProject(workflow?: WorkflowSettings) {
  const project = everyKindProject(500, workflow);
  // An invalid project would take shorter paths through the validator.
  if (!validateProject(project, compileWorkflow(project)).valid)
    throw new Error('The benchmark project is not valid.');
  return project;
}

// Holds what each run read, so that no step can be skipped as unused.
const sink = { read: 0 };

/** The build's steps up to the text it writes out. */
function build(project: ProjectDocument): void {
  const text = compileWorkflow(project);
  const { actionCount } = validateProject(project, text);
  // A text joined by concatenation is copied flat when first read; every
  // writer reads it, so that copy counts here whoever makes it.
  sink.read += actionCount + text.charCodeAt(text.length - 1);
}

describe('compile, validate and flat text of 500 actions', () => {
  const normal = validProject();
  const inShareSheet = validProject(shared);

  bench('run normally', () => build(normal));

  bench('in the Share Sheet', () => build(inShareSheet));

  // Not budgeted on its own: shows how the figures split between the steps.
  const compiled = compileWorkflow(inShareSheet);
  bench('validateProject alone', () => {
    validateProject(inShareSheet, compiled);
  });
});
