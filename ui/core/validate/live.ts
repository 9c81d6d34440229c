// The findings a build would report, cheaply enough to check the project again
// on every edit.
import type { ProjectDocument } from '../types';
import { checkActions, checkProject, type ValidationFinding } from './validate';
import { hasPlainCharacters } from './plain-document';
import { compileWorkflow } from '../compile/workflow';

/**
 * What a build reports: the findings of `checkProject` against the compiled
 * document, or those of `checkActions` when the compiler refuses the project.
 *
 * Compiling and reading a long document costs more than an edit may, and
 * mostly cannot change the findings: the compiler writes a frame of its own,
 * the Apple actions the validator expects, and of the project only escaped
 * parameter values, pieces of them cut at ASCII characters, numbers it
 * formats, and what an HTTP JSON body decodes to. So when every value holds
 * only characters XML allows, and no JSON body holds a backslash (the one way
 * JSON spells other characters), the document holds no finding and is not
 * made. Anything else is compiled and read as a build would.
 */
export function buildFindings(project: ProjectDocument): ValidationFinding[] {
  return writesOnlyPlainText(project) ? checkActions(project) : compiledFindings(project);
}

/** The same findings the long way: always compiled and read. */
export function compiledFindings(project: ProjectDocument): ValidationFinding[] {
  let compiled: string;
  try {
    compiled = compileWorkflow(project);
  } catch {
    return checkActions(project);
  }
  return checkProject(project, compiled).findings;
}

function writesOnlyPlainText(project: ProjectDocument): boolean {
  for (const { kind, params } of project.actions) {
    for (const [key, value] of Object.entries(params)) {
      if (typeof value !== 'string' || !hasPlainCharacters(value)) return false;
      if (kind === 'http-request' && key === 'body' && value.includes('\\')) return false;
    }
  }
  return true;
}
