// compileWorkflow followed by validateProject of a 500-action project of every kind.
import { bench, describe } from 'vitest';
import { compileWorkflow, validateProject, type WorkflowSettings } from '../../ui/core/index';
import { everyKindProject } from '../../ui/core/validate-fixtures';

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

describe('compile and validate 500 actions', () => {
  const normal = validProject();
  const inShareSheet = validProject(shared);

  bench('run normally', () => {
    validateProject(normal, compileWorkflow(normal));
  });

  bench('in the Share Sheet', () => {
    validateProject(inShareSheet, compileWorkflow(inShareSheet));
  });

  // Not budgeted on its own: shows how the figures split between the two steps.
  const compiled = compileWorkflow(inShareSheet);
  bench('validateProject alone', () => {
    validateProject(inShareSheet, compiled);
  });

  // Not budgeted: the validator reads the compiler's pieces, so the copy into
  // one flat text falls to whoever writes the document out; this shows its cost.
  bench('in the Share Sheet, then read as one text', () => {
    const text = compileWorkflow(inShareSheet);
    validateProject(inShareSheet, text);
    text.charCodeAt(0);
  });
});
