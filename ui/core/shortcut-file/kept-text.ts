// What a kept action's card shows: Apple's name for the action where Flowkiln
// knows it, its identifier, and each parameter with a short form of its value.
import {
  isPlistDict,
  plistMember,
  PlistReal,
  type PlistDict,
  type PlistValue,
} from '../plist/values';
import { numberText } from '../text/number-text';
import type { ProjectAction } from '../types';
import { BUILT_IN_NAMES } from './text';

const APPLE_PREFIX = 'is.workflow.actions.';

// Apple's names of the actions real shortcuts use most, by identifier without the prefix.
const APPLE_NAMES: Record<string, string> = {
  alert: 'Show Alert',
  appendvariable: 'Add to Variable',
  ask: 'Ask for Input',
  base64encode: 'Base64 Encode',
  choosefromlist: 'Choose from List',
  choosefrommenu: 'Choose from Menu',
  comment: 'Comment',
  conditional: 'If',
  count: 'Count',
  date: 'Date',
  delay: 'Wait',
  'detect.dictionary': 'Get Dictionary from Input',
  'detect.text': 'Get Text from Input',
  dictionary: 'Dictionary',
  'documentpicker.open': 'Get File',
  'documentpicker.save': 'Save File',
  downloadurl: 'Get Contents of URL',
  exit: 'Stop Shortcut',
  'filter.health.quantity': 'Find Health Samples',
  'format.date': 'Format Date',
  getclipboard: 'Get Clipboard',
  getdevicedetails: 'Get Device Details',
  getitemfromlist: 'Get Item from List',
  getitemtype: 'Get Type',
  gettext: 'Text',
  geturlcomponent: 'Get Component of URL',
  getvalueforkey: 'Get Dictionary Value',
  getvariable: 'Get Variable',
  getwebpagecontents: 'Get Contents of Web Page',
  list: 'List',
  math: 'Calculate',
  nothing: 'Nothing',
  notification: 'Show Notification',
  number: 'Number',
  openapp: 'Open App',
  openurl: 'Open URLs',
  previewdocument: 'Quick Look',
  'properties.health.quantity': 'Get Details of Health Samples',
  'repeat.count': 'Repeat',
  'repeat.each': 'Repeat with Each',
  runworkflow: 'Run Shortcut',
  setclipboard: 'Copy to Clipboard',
  setitemname: 'Set Name',
  setvalueforkey: 'Set Dictionary Value',
  setvariable: 'Set Variable',
  share: 'Share',
  showresult: 'Show Result',
  showwebpage: 'Show Web Page',
  speaktext: 'Speak Text',
  'text.changecase': 'Change Case',
  'text.combine': 'Combine Text',
  'text.match': 'Match Text',
  'text.match.getgroup': 'Get Group from Matched Text',
  'text.replace': 'Replace Text',
  'text.split': 'Split Text',
  url: 'URL',
  'url.expand': 'Expand URL',
  urlencode: 'URL Encode',
  vibrate: 'Vibrate Device',
};

/** The longest value text a card shows before it ends in an ellipsis. */
const SHORT = 60;

/** The kept action's identifier; empty when the file gave none. */
export function keptIdentifier(action: ProjectAction): string {
  const identifier =
    action.apple === undefined
      ? undefined
      : plistMember(action.apple, 'WFWorkflowActionIdentifier');
  return typeof identifier === 'string' ? identifier : '';
}

/** Apple's name of the action, else its identifier without Apple's prefix. */
export function keptTitle(identifier: string): string {
  const short = identifier.startsWith(APPLE_PREFIX)
    ? identifier.slice(APPLE_PREFIX.length)
    : identifier;
  return (
    (Object.hasOwn(APPLE_NAMES, short) ? APPLE_NAMES[short] : undefined) ??
    (short || 'Unnamed action')
  );
}

function shortened(text: string): string {
  const oneLine = text.replace(/\s+/g, ' ');
  return oneLine.length <= SHORT ? oneLine : `${oneLine.slice(0, SHORT - 1)}…`;
}

function text(dict: PlistDict, key: string): string | undefined {
  const value = plistMember(dict, key);
  return typeof value === 'string' ? value : undefined;
}

/** The name a reference is shown by: an action's output, a variable, a built-in value. */
function referenceName(reference: PlistDict): string | undefined {
  const type = text(reference, 'Type');
  if (type === 'ActionOutput') return text(reference, 'OutputName') ?? 'Output';
  if (type === 'Variable') return text(reference, 'VariableName');
  if (type === undefined) return undefined;
  return Object.hasOwn(BUILT_IN_NAMES, type) ? BUILT_IN_NAMES[type] : type;
}

/** A text-token string with each reference's name in its place. */
function tokenText(value: PlistDict): string | undefined {
  const string = text(value, 'string');
  const ranges = plistMember(value, 'attachmentsByRange');
  if (string === undefined) return undefined;
  if (!isPlistDict(ranges)) return string;
  const names = new Map<number, string>();
  for (const key of Object.keys(ranges)) {
    const start = /^\{(\d+), *\d+\}$/.exec(key);
    const attachment = ranges[key];
    if (start !== null && isPlistDict(attachment)) {
      names.set(Number(start[1]), referenceName(attachment) ?? '…');
    }
  }
  let shown = '';
  for (let i = 0; i < string.length; i += 1) shown += names.get(i) ?? string[i];
  return shown;
}

/** A short form of a parameter's value, as the card shows it. */
export function keptValueText(value: PlistValue): string {
  if (typeof value === 'string') return shortened(value);
  if (typeof value === 'number' || typeof value === 'bigint') return value.toString();
  if (typeof value === 'boolean') return value ? 'Yes' : 'No';
  if (value instanceof PlistReal) return numberText(value.value);
  if (value instanceof Date) return value.toISOString().replace(/\.000Z$/, 'Z');
  if (value instanceof Uint8Array) return `Data, ${value.length} bytes`;
  if (Array.isArray(value))
    return value.length === 1 ? 'List of 1 item' : `List of ${value.length} items`;
  const inner = plistMember(value, 'Value');
  const serialization = text(value, 'WFSerializationType');
  if (isPlistDict(inner) && serialization === 'WFTextTokenAttachment') {
    return shortened(referenceName(inner) ?? 'Variable');
  }
  if (isPlistDict(inner) && serialization === 'WFTextTokenString') {
    const shown = tokenText(inner);
    if (shown !== undefined) return shortened(shown);
  }
  const count = Object.keys(value).length;
  return count === 1 ? 'Dictionary of 1 entry' : `Dictionary of ${count} entries`;
}

/** Each parameter of the kept action with the short form of its value, in the file's order. */
export function keptParamTexts(action: ProjectAction): [string, string][] {
  const params =
    action.apple === undefined
      ? undefined
      : plistMember(action.apple, 'WFWorkflowActionParameters');
  if (!isPlistDict(params)) return [];
  return Object.keys(params).map((key) => [key, keptValueText(params[key])]);
}
