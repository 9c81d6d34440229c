// Problems where they are: a build that finds problems marks each one on the
// field or card it concerns, and from then on every edit checks the project
// again and moves the marks, until a build finds nothing.
import { buildFindings, type ValidationFinding } from '../../core';
import {
  documentNamed,
  nameFieldText,
  NO_PROBLEMS,
  type PageState,
  type Problem,
  type ProblemMarks,
} from '../state';

/**
 * Marks what a build found, the positions taken as the ids of the actions the
 * build checked; marks are live from now on exactly when it found something.
 */
export function markBuildFindings(page: PageState, findings: readonly ValidationFinding[]): void {
  page.problems = problemMarks(page, findings);
  page.marksLive = findings.length > 0;
}

/** No marks, and no checking on edits: a fresh project is not judged before a build. */
export function clearProblems(page: PageState): void {
  page.problems = NO_PROBLEMS;
  page.marksLive = false;
}

/**
 * After an edit: checks the project again, with the name field as it reads
 * now, while a build's marks are live. True when the marks changed, so the
 * screen must show them again.
 */
export function recheckProblems(page: PageState): boolean {
  if (!page.marksLive) return false;
  const document = documentNamed(page, nameFieldText(page));
  const next = problemMarks(page, buildFindings(document));
  if (sameProblems(next.all, page.problems.all)) return false;
  page.problems = next;
  return true;
}

function problemMarks(page: PageState, findings: readonly ValidationFinding[]): ProblemMarks {
  if (findings.length === 0) return NO_PROBLEMS;
  const all: Problem[] = [];
  const byAction = new Map<string, Problem[]>();
  const project: string[] = [];
  for (const { actionIndex, field, sentence } of findings) {
    const actionId = actionIndex === undefined ? undefined : page.projectActions[actionIndex]?.id;
    if (actionId === undefined) {
      all.push({ sentence });
      project.push(sentence);
      continue;
    }
    const problem = field === undefined ? { actionId, sentence } : { actionId, field, sentence };
    all.push(problem);
    const ofAction = byAction.get(actionId);
    if (ofAction === undefined) byAction.set(actionId, [problem]);
    else ofAction.push(problem);
  }
  return { all, byAction, project };
}

function sameProblems(a: readonly Problem[], b: readonly Problem[]): boolean {
  return (
    a.length === b.length &&
    a.every(
      (p, i) =>
        p.actionId === b[i].actionId && p.field === b[i].field && p.sentence === b[i].sentence,
    )
  );
}

/** The findings of one action, in order; none when it has none. */
export function actionProblems(page: PageState, actionId: string): readonly Problem[] {
  return page.problems.byAction.get(actionId) ?? NO_ACTION_PROBLEMS;
}

/** One value for "none", so a card without findings reads the same between renders. */
const NO_ACTION_PROBLEMS: readonly Problem[] = Object.freeze([]);

/**
 * The sentences under one field, in order, a repeated one once (each use of
 * an unset variable is a finding of its own). None: the field is not marked.
 */
export function fieldSentences(page: PageState, actionId: string, field: string): string[] {
  return distinctSentences(actionProblems(page, actionId).filter((p) => p.field === field));
}

/** The sentences about an action but no one field, shown under the card's title. */
export function cardSentences(page: PageState, actionId: string): string[] {
  return distinctSentences(actionProblems(page, actionId).filter((p) => p.field === undefined));
}

/** The sentences about the project, under the name field, which they mark. */
export function projectSentences(page: PageState): string[] {
  return [...new Set(page.problems.project)];
}

function distinctSentences(problems: readonly Problem[]): string[] {
  return [...new Set(problems.map((p) => p.sentence))];
}

/** "1 problem", "3 problems". */
export function problemCountText(count: number): string {
  return count === 1 ? '1 problem' : `${count} problems`;
}

/** The count in a card's head; undefined when the card has no findings. */
export function actionProblemCountText(page: PageState, actionId: string): string | undefined {
  const count = actionProblems(page, actionId).length;
  return count === 0 ? undefined : problemCountText(count);
}
