// Opening a shortcut's workflow document as a project: each group of Apple
// actions that one kind compiles to becomes that kind, the workflow settings
// come from the document's input classes and types, and actions no kind covers
// are left out and named.
import {
  createProject,
  defaultParams,
  findActionDefinition,
  outputVariableField,
} from '../catalogue/catalogue';
import { SET_VARIABLE } from '../compile/encoding';
import { isVariableName } from '../text/text';
import { isPlistDict, plistMember, type PlistDict, type PlistValue } from '../plist/read';
import {
  ASK,
  CONDITIONAL,
  EXTRACT_TEXT,
  FIELD_READERS,
  TAKE_SCREENSHOT,
  type FieldReader,
} from './actions';
import { NotCovered, readFieldText, type TokenContext } from './text';
import type { ProjectAction, ProjectDocument, WorkflowSettings } from '../types';

export const NOT_A_SHORTCUT = 'This file is a property list but not an Apple Shortcut.';

/** An Apple action that no kind covers: its identifier and its place in the file, from 1. */
export interface LeftOutAction {
  identifier: string;
  position: number;
}

export interface OpenedShortcut {
  project: ProjectDocument;
  leftOut: LeftOutAction[];
  /**
   * Some reference to a result the project does not keep (an action left out,
   * a built-in value, a property of a result) became a `{{Name}}` token.
   */
  tokenised: boolean;
}

interface AppleAction {
  identifier: string;
  params: PlistDict;
  /** Its `UUID` parameter, by which later actions refer to its result. */
  uuid: string | undefined;
}

/** Apple actions that one project action covers, and how to read its fields. */
interface Unit {
  start: number;
  count: number;
  read: FieldReader;
  params: PlistDict;
  /** The name of the variable a Set Variable action stores the result in. */
  stored: string | undefined;
  /** The UUID by which later actions refer to the result, when the kind keeps it in a variable. */
  resultUuid: string | undefined;
}

// Identifiers whose result the compiler stores with a Set Variable action right after.
const PAIRED = new Set(
  [
    'gettext',
    'ask',
    'getclipboard',
    'date',
    'list',
    'choosefromlist',
    'downloadurl',
    'file.select',
    'format.date',
    'filter.health.quantity',
    'properties.health.quantity',
  ].map((name) => `is.workflow.actions.${name}`),
);

const UNIDENTIFIED = 'unidentified action';

function appleActions(list: PlistValue[]): (AppleAction | undefined)[] {
  return list.map((entry) => {
    if (!isPlistDict(entry)) return undefined;
    const identifier = plistMember(entry, 'WFWorkflowActionIdentifier');
    const params = plistMember(entry, 'WFWorkflowActionParameters') ?? Object.create(null);
    if (typeof identifier !== 'string' || !isPlistDict(params)) return undefined;
    const uuid = plistMember(params, 'UUID');
    return { identifier, params, uuid: typeof uuid === 'string' ? uuid : undefined };
  });
}

function textMember(dict: PlistDict | undefined, key: string): string | undefined {
  const value = dict === undefined ? undefined : plistMember(dict, key);
  return typeof value === 'string' ? value : undefined;
}

/** The `Value` of a single-attachment parameter, without aggrandizements. */
function plainAttachment(value: PlistValue | undefined): PlistDict | undefined {
  if (!isPlistDict(value) || textMember(value, 'WFSerializationType') !== 'WFTextTokenAttachment')
    return undefined;
  const inner = plistMember(value, 'Value');
  if (!isPlistDict(inner) || plistMember(inner, 'Aggrandizements') !== undefined) return undefined;
  return inner;
}

function isShortcutInput(value: PlistValue | undefined): boolean {
  return textMember(plainAttachment(value), 'Type') === 'ExtensionInput';
}

function refersTo(value: PlistValue | undefined, uuid: string | undefined): boolean {
  const attachment = plainAttachment(value);
  return (
    uuid !== undefined &&
    textMember(attachment, 'Type') === 'ActionOutput' &&
    textMember(attachment, 'OutputUUID') === uuid
  );
}

/**
 * The variable name when `next` stores the result of `main`: a Set Variable
 * action with no input (it then takes the result just before it), or with
 * the result of `main` as its input, as Apple's app writes it.
 */
function storedName(next: AppleAction | undefined, main: AppleAction): string | undefined {
  if (next?.identifier !== SET_VARIABLE) return undefined;
  const name = textMember(next.params, 'WFVariableName');
  const input = plistMember(next.params, 'WFInput');
  return input === undefined || refersTo(input, main.uuid) ? name : undefined;
}

function controlFlow(action: AppleAction | undefined, mode: number, group: string): boolean {
  return (
    action?.identifier === CONDITIONAL &&
    plistMember(action.params, 'WFControlFlowMode') === mode &&
    plistMember(action.params, 'GroupingIdentifier') === group
  );
}

/**
 * The Share Sheet form of Shortcut Input: if the shortcut received input,
 * store it, otherwise ask for the text and store the answer.
 */
function shareSheetInput(actions: (AppleAction | undefined)[], start: number): Unit | undefined {
  const [test, ask, storeAnswer, otherwise, storeInput, end] = actions.slice(start, start + 6);
  const group = textMember(test?.params, 'GroupingIdentifier');
  const subject = test === undefined ? undefined : plistMember(test.params, 'WFInput');
  if (
    group === undefined ||
    !controlFlow(test, 0, group) ||
    !isPlistDict(subject) ||
    textMember(subject, 'Type') !== 'Variable' ||
    !isShortcutInput(plistMember(subject, 'Variable')) ||
    plistMember(test!.params, 'WFCondition') !== 101 ||
    ask?.identifier !== ASK ||
    !controlFlow(otherwise, 1, group) ||
    !controlFlow(end, 2, group) ||
    storeInput?.identifier !== SET_VARIABLE ||
    !isShortcutInput(plistMember(storeInput.params, 'WFInput'))
  ) {
    return undefined;
  }
  const name = textMember(storeInput.params, 'WFVariableName');
  if (name === undefined || storedName(storeAnswer, ask) !== name) return undefined;
  const prompt = plistMember(ask.params, 'WFAskActionPrompt');
  return {
    start,
    count: 6,
    params: ask.params,
    read: (_, context) => {
      const fields: Record<string, string> = {};
      if (prompt !== undefined) fields.fallbackPrompt = readFieldText(prompt, context);
      return ['shortcut-input', fields];
    },
    stored: name,
    resultUuid: undefined,
  };
}

/** A Set Variable action of its own: the shortcut's input, or a value given as its input. */
function setVariable(action: AppleAction, start: number): Unit | undefined {
  const name = textMember(action.params, 'WFVariableName');
  const input = plistMember(action.params, 'WFInput');
  if (name === undefined || input === undefined) return undefined;
  const unit = { start, count: 1, params: action.params, stored: name, resultUuid: undefined };
  if (isShortcutInput(input)) return { ...unit, read: () => ['shortcut-input', {}] };
  return {
    ...unit,
    read: (_, context) => ['set-variable', { value: readFieldText(input, context) }],
  };
}

function unitAt(actions: (AppleAction | undefined)[], start: number): Unit | undefined {
  const action = actions[start];
  if (action === undefined) return undefined;
  if (action.identifier === CONDITIONAL) return shareSheetInput(actions, start);
  if (action.identifier === SET_VARIABLE) return setVariable(action, start);
  if (action.identifier === TAKE_SCREENSHOT) {
    const extract = actions[start + 1];
    if (extract?.identifier !== EXTRACT_TEXT) return undefined;
    const stored = storedName(actions[start + 2], extract);
    return {
      start,
      count: stored === undefined ? 2 : 3,
      params: extract.params,
      read: () => ['capture-screen-text', {}],
      stored,
      resultUuid: extract.uuid,
    };
  }
  const read = FIELD_READERS.get(action.identifier);
  if (read === undefined) return undefined;
  // Only the kinds that keep a result in a variable can be referred to by it.
  const paired = PAIRED.has(action.identifier);
  const stored = paired ? storedName(actions[start + 1], action) : undefined;
  return {
    start,
    count: stored === undefined ? 1 : 2,
    params: action.params,
    read,
    stored,
    resultUuid: paired ? action.uuid : undefined,
  };
}

/** The output name of the first reference to each action result, by its UUID. */
function referencedOutputNames(actions: (AppleAction | undefined)[]): Map<string, string> {
  const names = new Map<string, string>();
  const visit = (value: PlistValue): void => {
    if (Array.isArray(value)) {
      for (const element of value) visit(element);
    } else if (isPlistDict(value)) {
      const uuid = textMember(value, 'OutputUUID');
      const name = textMember(value, 'OutputName');
      if (
        textMember(value, 'Type') === 'ActionOutput' &&
        uuid !== undefined &&
        name !== undefined &&
        !names.has(uuid)
      ) {
        names.set(uuid, name);
      }
      for (const key of Object.keys(value)) visit(value[key]);
    }
  };
  for (const action of actions) if (action !== undefined) visit(action.params);
  return names;
}

/**
 * The project action of a unit. Text whose result is stored or referred to
 * becomes Set Variable. A result that is referred to but not stored gets the
 * name it is referred to by, else the field's example name.
 */
function projectAction(
  unit: Unit,
  referredName: string | undefined,
  context: TokenContext,
): ProjectAction {
  let [kind, fields] = unit.read(unit.params, context);
  const variable = unit.stored ?? referredName;
  if (kind === 'text' && variable !== undefined) {
    [kind, fields] = ['set-variable', { value: fields.text ?? '' }];
  }
  const definition = findActionDefinition(kind)!;
  const params = { ...defaultParams(definition), ...fields };
  const output = outputVariableField(definition);
  if (output !== undefined && fields[output] === undefined) {
    const placeholder = definition.fields.find((f) => f.key === output)?.placeholder ?? '';
    params[output] = variable ?? (params[output] || placeholder);
  }
  return { id: crypto.randomUUID(), kind, params };
}

function includesText(value: PlistValue | undefined, text: string): boolean {
  return Array.isArray(value) && value.includes(text);
}

function workflowSettings(document: PlistDict): WorkflowSettings {
  const classes = plistMember(document, 'WFWorkflowInputContentItemClasses');
  const types = plistMember(document, 'WFWorkflowTypes');
  return {
    inputType: includesText(classes, 'WFStringContentItem') ? 'Text' : 'Nothing',
    showInShareSheet: includesText(types, 'ActionExtension'),
    quickActionSurfaces: [],
  };
}

/** Reads a workflow document (already read from its property list) as a project named `name`. */
export function readShortcut(document: PlistValue, name: string): OpenedShortcut {
  const list = isPlistDict(document) ? plistMember(document, 'WFWorkflowActions') : undefined;
  if (!isPlistDict(document) || !Array.isArray(list)) throw new Error(NOT_A_SHORTCUT);
  const actions = appleActions(list);
  const leftOut: LeftOutAction[] = [];
  const leaveOut = (from: number, count: number) => {
    for (let i = from; i < from + count; i += 1) {
      leftOut.push({ identifier: actions[i]?.identifier ?? UNIDENTIFIED, position: i + 1 });
    }
  };

  const units: Unit[] = [];
  for (let i = 0; i < actions.length;) {
    const unit = unitAt(actions, i);
    if (unit === undefined) {
      leaveOut(i, 1);
      i += 1;
    } else {
      units.push(unit);
      i += unit.count;
    }
  }

  // Results referred to without being stored get the name they are referred to by.
  const unstored = units.some((unit) => unit.stored === undefined && unit.resultUuid !== undefined);
  const referred = unstored ? referencedOutputNames(actions) : new Map<string, string>();
  const storedOutputs = new Map<string, string>();
  const referredNames = units.map((unit) => {
    if (unit.resultUuid === undefined) return undefined;
    const name = referred.get(unit.resultUuid);
    const variable = unit.stored ?? (name !== undefined && isVariableName(name) ? name : undefined);
    if (variable !== undefined) storedOutputs.set(unit.resultUuid, variable);
    return unit.stored === undefined ? variable : undefined;
  });

  const references: TokenContext['references'] = [];
  const lostOutputs = new Set<string | undefined>();
  const projectActions: ProjectAction[] = [];
  units.forEach((unit, index) => {
    // References count only for the actions kept.
    const context: TokenContext = { storedOutputs, references: [] };
    try {
      projectActions.push(projectAction(unit, referredNames[index], context));
      references.push(...context.references);
    } catch (error) {
      if (!(error instanceof NotCovered)) throw error;
      leaveOut(unit.start, unit.count);
      lostOutputs.add(unit.resultUuid);
    }
  });
  leftOut.sort((a, b) => a.position - b.position);
  return {
    project: createProject(name, projectActions, workflowSettings(document)),
    leftOut,
    // A token names a variable of a kept action, or the notice says it does not.
    tokenised: references.some(
      ({ exact, storedOutput }) =>
        !exact || (storedOutput !== undefined && lostOutputs.has(storedOutput)),
    ),
  };
}
