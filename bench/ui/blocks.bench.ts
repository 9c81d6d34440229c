// Compiling and validating a project of 500 actions holding 100 blocks nested
// up to 10 deep (budget 10 ms, in check-budgets.ts), as Validate does.
import { bench, describe } from 'vitest';
import { compileWorkflow, parseProject, validateProject } from '../../ui/core/index';
import { projectOf } from '../support/page-timing';

const project = parseProject(projectOf(500, true));

describe('compile and validate 500 actions with 100 nested blocks', () => {
  bench('compile and validate', () => {
    const report = validateProject(project, compileWorkflow(project));
    if (!report.valid) throw new Error(report.errors[0]);
  });
});
