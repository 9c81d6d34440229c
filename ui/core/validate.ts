// Decides whether a project may be saved or signed: every finding about the
// project and its compiled document, as sentences for the user, in a fixed order.
import {
  fieldOptions,
  findActionDefinition,
  outputVariableField,
  type ActionKind,
} from './catalogue';
import { headerDictionary, jsonBodyDictionary } from './compile-http';
import { findVariableTokens, isBlank, isVariableName } from './encoding-text';
import type { ActionDefinition, ProjectAction, ProjectDocument } from './types';
import { readWorkflowDocument } from './validate-document';
import { isNonNegativeNumberText, urlScheme } from './validate-values';

export interface ValidationReport {
  /** True exactly when `errors` is empty. */
  valid: boolean;
  errors: string[];
  /** Apple actions found in the compiled document. */
  actionCount: number;
}

const HEALTH_SAMPLE_TYPES = fieldOptions('find-health-samples', 'sampleType');

/**
 * Checks a project against the document compiled from it. Never throws: every
 * finding becomes a message, and the project is not changed.
 */
export function validateProject(project: ProjectDocument, compiled: string): ValidationReport {
  const errors: string[] = [];
  if (isBlank(project.name)) errors.push('Give the shortcut a name.');
  if (project.actions.length === 0) errors.push('Add at least one action.');

  // Variables defined by the actions walked so far; an action may use only earlier ones.
  const defined = new Set<string>();
  // shortcut-input adds its fallback prompt only when the project is in the Share Sheet.
  const shareSheet = project.workflow?.showInShareSheet === true;
  let expectedActions = 0;
  project.actions.forEach((action, index) => {
    const definition = findActionDefinition(action.kind);
    const findings =
      definition === undefined
        ? [`unsupported action “${action.kind}”.`]
        : checkAction(action, definition, defined);
    for (const finding of findings) errors.push(`Action ${index + 1}: ${finding}`);
    expectedActions +=
      definition?.kind === 'shortcut-input' && !shareSheet ? 1 : (definition?.compiledActions ?? 1);
  });

  const { wellFormed, identifiers } = readWorkflowDocument(compiled);
  if (!wellFormed) errors.push('The generated Apple property list is malformed.');
  if (identifiers.length !== expectedActions) {
    errors.push('Not every action compiled into the workflow.');
  }
  if (identifiers.some((identifier) => identifier === '' || identifier.endsWith('.rawaction'))) {
    errors.push('The workflow contains an unsupported placeholder action.');
  }
  return { valid: errors.length === 0, errors, actionCount: identifiers.length };
}

/** A parameter's value; a missing one (or one that is not text) counts as empty. */
function param(action: ProjectAction, key: string): string {
  const value = Object.hasOwn(action.params, key) ? action.params[key] : undefined;
  return typeof value === 'string' ? value : '';
}

/** The findings about one catalogue action, without their "Action {n}: " prefix; grows `defined`. */
function checkAction(
  action: ProjectAction,
  definition: ActionDefinition<ActionKind>,
  defined: Set<string>,
): string[] {
  const findings = checkFields(action, definition, defined);

  // URL rules come after every field rule, whatever those reported.
  for (const { key, urlSchemes } of definition.fields) {
    const url = param(action, key);
    if (urlSchemes === undefined || url.includes('{{')) continue;
    const scheme = urlScheme(url);
    if (scheme === undefined) findings.push('enter a complete URL.');
    else if (!urlSchemes.includes(scheme)) findings.push('URL scheme is not allowed.');
  }

  const { kind } = definition;
  if (kind === 'http-request') findings.push(...checkHttpRequest(action));
  if (
    kind === 'find-health-samples' &&
    !HEALTH_SAMPLE_TYPES.includes(param(action, 'sampleType'))
  ) {
    findings.push('unsupported Health sample type.');
  }
  if (
    kind === 'format-date' &&
    param(action, 'format') === 'Custom' &&
    isBlank(param(action, 'custom'))
  ) {
    findings.push('enter a custom date format.');
  }

  const outputField = outputVariableField(definition);
  if (outputField !== undefined) {
    const name = param(action, outputField);
    if (defined.has(name)) findings.push(`variable “${name}” is already defined.`);
    // A name that breaks the naming rule still counts as defined; an empty one does not.
    if (name !== '') defined.add(name);
  }
  return findings;
}

function checkFields(
  action: ProjectAction,
  definition: ActionDefinition,
  defined: Set<string>,
): string[] {
  const findings: string[] = [];
  for (const field of definition.fields) {
    const value = param(action, field.key);
    if (field.required && isBlank(value)) findings.push(`${field.label} is required.`);
    if (field.variables) {
      for (const { name } of findVariableTokens(value)) {
        if (!defined.has(name)) findings.push(`variable “${name}” is used before it is set.`);
      }
    }
    if (field.type === 'variable-name' && value !== '' && !isVariableName(value)) {
      findings.push(
        `${field.label} must begin with a letter and contain at most 40 letters, numbers, spaces, dashes, or underscores.`,
      );
    }
    if (
      field.type === 'number' &&
      value !== '' &&
      !value.includes('{{') &&
      !isNonNegativeNumberText(value)
    ) {
      findings.push(`${field.label} must be a non-negative number.`);
    }
  }
  return findings;
}

function checkHttpRequest(action: ProjectAction): string[] {
  const findings: string[] = [];
  const method = param(action, 'method');
  if (method !== 'GET' && method !== 'POST') findings.push('unsupported HTTP method.');
  if (method !== 'GET' && param(action, 'bodyType') === 'JSON') {
    const failure = failureOf(() => jsonBodyDictionary(param(action, 'body')));
    if (failure !== undefined) findings.push(failure);
  }
  const headers = param(action, 'headers');
  if (!isBlank(headers)) {
    const failure = failureOf(() => headerDictionary(headers));
    if (failure !== undefined) findings.push(failure);
  }
  return findings;
}

/** The message of the error the builder throws, or undefined when it succeeds. */
function failureOf(build: () => unknown): string | undefined {
  try {
    build();
    return undefined;
  } catch (error) {
    return error instanceof Error ? error.message : String(error);
  }
}
