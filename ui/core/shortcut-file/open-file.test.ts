// Opening files made elsewhere: shortcuts written the way Apple's app writes
// them, the real files in ../shared/shortcut-samples, and the refusals.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { binaryPlistOf } from '../../testing/plistutil';
import { findActionDefinition } from '../catalogue/catalogue';
import { openImportedFile, shortcutProjectName, SIGNED_SHORTCUT } from './open-file';
import { parseProject } from '../project-file/format';
import { NOT_A_SHORTCUT } from './reader';
import { compileWorkflow } from '../compile/workflow';

type Value = string | number | boolean | Value[] | { [key: string]: Value };

/** XML property-list text of a value, indented with tabs as Apple's app writes it. */
function xmlValue(value: Value, depth = 0): string {
  const pad = '\n' + '\t'.repeat(depth + 1);
  const close = '\n' + '\t'.repeat(depth);
  const escape = (text: string) =>
    text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  if (typeof value === 'string') return `<string>${escape(value)}</string>`;
  if (typeof value === 'boolean') return value ? '<true/>' : '<false/>';
  if (typeof value === 'number')
    return Number.isInteger(value) ? `<integer>${value}</integer>` : `<real>${value}</real>`;
  if (Array.isArray(value)) {
    if (value.length === 0) return '<array/>';
    return `<array>${value.map((v) => pad + xmlValue(v, depth + 1)).join('')}${close}</array>`;
  }
  const entries = Object.entries(value);
  if (entries.length === 0) return '<dict/>';
  return `<dict>${entries
    .map(([key, v]) => `${pad}<key>${escape(key)}</key>${pad}${xmlValue(v, depth + 1)}`)
    .join('')}${close}</dict>`;
}

function plistText(root: Value): string {
  return (
    '<?xml version="1.0" encoding="UTF-8"?>\n' +
    '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n' +
    `<plist version="1.0">\n${xmlValue(root)}\n</plist>\n`
  );
}

const bytes = (text: string) => new TextEncoder().encode(text);

const action = (identifier: string, parameters: Value): Value =>
  // Apple's app writes the parameters first.
  ({ WFWorkflowActionParameters: parameters, WFWorkflowActionIdentifier: identifier });
const is = (name: string) => `is.workflow.actions.${name}`;
const output = (uuid: string, name: string, more: Record<string, Value> = {}): Value => ({
  OutputUUID: uuid,
  Type: 'ActionOutput',
  OutputName: name,
  ...more,
});
const tokenString = (string: string, attachments: Record<string, Value>): Value => ({
  Value: { string, attachmentsByRange: attachments },
  WFSerializationType: 'WFTextTokenString',
});
const attachment = (value: Value): Value => ({
  Value: value,
  WFSerializationType: 'WFTextTokenAttachment',
});

// Written as Apple's app writes a shortcut: the actions last, a UUID on every
// action, magic-variable references to results never stored in a variable,
// numbers where the compiler writes text, and keys the compiler never writes.
const APPLE_STYLE = plistText({
  WFWorkflowClientVersion: '1146.14',
  WFWorkflowMinimumClientVersion: 900,
  WFWorkflowIcon: { WFWorkflowIconStartColor: 4251333119, WFWorkflowIconGlyphNumber: 59446 },
  WFWorkflowTypes: ['NCWidget', 'WatchKit', 'ActionExtension'],
  WFWorkflowInputContentItemClasses: ['WFAppStoreAppContentItem', 'WFStringContentItem'],
  WFWorkflowActions: [
    action(is('ask'), {
      UUID: 'ASK-1',
      WFAskActionPrompt: 'Your name?',
      WFInputType: 'Text',
      CustomOutputName: 'Name',
    }),
    action(is('getitemfromlist'), { UUID: 'ITEM-1', WFItemSpecifier: 'Random Item' }),
    action(is('gettext'), {
      UUID: 'TEXT-1',
      WFTextActionText: tokenString('Hi \uFFFC, item \uFFFC', {
        '{3, 1}': output('ASK-1', 'Provided Input'),
        '{11, 1}': output('ITEM-1', 'Item from List'),
      }),
    }),
    action(is('delay'), { WFDelayTime: 5 }),
    action(is('notification'), {
      WFNotificationActionSound: true,
      WFNotificationActionBody: tokenString('\uFFFC', {
        '{0, 1}': output('TEXT-1', 'Text', {
          Aggrandizements: [{ Type: 'WFPropertyVariableAggrandizement', PropertyName: 'Name' }],
        }),
      }),
    }),
    action(is('list'), { UUID: 'LIST-1', WFItems: ['red', 'green'] }),
    action(is('setvariable'), {
      WFInput: attachment(output('LIST-1', 'List')),
      WFVariableName: 'Colours',
    }),
    action(is('downloadurl'), {
      UUID: 'POST-1',
      WFJSONValues: {
        WFSerializationType: 'WFDictionaryFieldValue',
        Value: {
          WFDictionaryFieldValueItems: [
            { WFItemType: 3, WFKey: 'n', WFValue: tokenString('42', {}) },
            {
              WFItemType: 4,
              WFKey: 'b',
              WFValue: { Value: true, WFSerializationType: 'WFNumberSubstitutableState' },
            },
            { WFKey: 's', WFValue: tokenString('\uFFFC', { '{0, 1}': { Type: 'Clipboard' } }) },
          ],
        },
      },
      WFHTTPBodyType: 'JSON',
      WFHTTPMethod: 'POST',
      WFURL: 'https://example.com/api',
      ShowHeaders: true,
    }),
    action(is('comment'), { WFCommentActionText: 7 }),
    action(is('showresult'), { Text: 'an old key' }),
    action(is('setvariable'), { WFVariableName: 'Nothing stored' }),
  ],
});

describe('a shortcut written the way Apple’s app writes it', () => {
  const expected = {
    name: 'Greeter',
    workflow: { inputType: 'Text', showInShareSheet: true, quickActionSurfaces: [] },
    actions: [
      {
        kind: 'ask-input',
        params: {
          prompt: 'Your name?',
          inputType: 'Text',
          defaultValue: '',
          saveAs: 'Provided Input',
        },
      },
      {
        kind: 'set-variable',
        params: { name: 'Text', value: 'Hi {{Provided Input}}, item {{Item from List}}' },
      },
      { kind: 'wait', params: { seconds: '5' } },
      { kind: 'notification', params: { title: '', body: '{{Text}}' } },
      { kind: 'list', params: { items: 'red\ngreen', saveAs: 'Colours' } },
      {
        kind: 'http-request',
        params: {
          method: 'POST',
          url: 'https://example.com/api',
          bodyType: 'JSON',
          headers: '',
          body: '{"n":42,"b":true,"s":"{{Clipboard}}"}',
          saveAs: 'Response',
        },
      },
      { kind: 'comment', params: { text: '7' } },
      { kind: 'show-result', params: { text: '' } },
    ],
  };

  it.each([
    ['XML', () => bytes(APPLE_STYLE)],
    ['binary', () => binaryPlistOf(APPLE_STYLE)],
  ])('opens from its %s form, naming what was left out', (_, content) => {
    const opened = openImportedFile(content(), 'Greeter.shortcut');
    const { name, workflow, actions } = opened.project;
    expect({
      name,
      workflow,
      actions: actions.map(({ kind, params }) => ({ kind, params })),
    }).toEqual(expected);
    expect(opened.leftOut).toEqual([
      { identifier: is('getitemfromlist'), position: 2 },
      { identifier: is('setvariable'), position: 11 },
    ]);
    // The left-out item, the property of the text and the clipboard became tokens.
    expect(opened.tokenised).toBe(true);
    expect(() => compileWorkflow(opened.project)).not.toThrow();
  });

  it.each([
    [
      'a token range beyond its text',
      action(is('gettext'), {
        WFTextActionText: tokenString('ab', { '{5, 1}': { Type: 'Clipboard' } }),
      }),
    ],
    ['a text that is a list', action(is('showresult'), { WFShowResultActionText: ['x'] })],
    [
      'a nested body dictionary',
      action(is('downloadurl'), {
        WFHTTPMethod: 'POST',
        WFJSONValues: {
          Value: { WFDictionaryFieldValueItems: [{ WFItemType: 1, WFKey: 'd', WFValue: {} }] },
        },
      }),
    ],
    ['a specified date', action(is('date'), { WFDateActionMode: 'Specified Date' })],
    [
      'a header with a colon in its name',
      action(is('downloadurl'), {
        WFHTTPHeaders: { Value: { WFDictionaryFieldValueItems: [{ WFKey: 'A:B', WFValue: 'x' }] } },
      }),
    ],
    ['an entry that is not an action', 'just text'],
  ])('leaves out %s and keeps the rest', (_, entry) => {
    const text = plistText({
      WFWorkflowActions: [entry, action(is('comment'), { WFCommentActionText: 'kept' })],
    });
    const opened = openImportedFile(bytes(text), 'x.plist');
    expect(opened.project.actions.map((a) => a.params)).toEqual([{ text: 'kept' }]);
    expect(opened.leftOut).toHaveLength(1);
    expect(opened.leftOut[0].position).toBe(1);
  });
});

describe('references that no kept variable holds', () => {
  const referring = action(is('showresult'), {
    WFShowResultActionText: tokenString('\uFFFC', { '{0, 1}': output('R-1', 'Result') }),
  });
  it.each([
    ['the result of a kind that keeps none', action(is('showresult'), { UUID: 'R-1' }), 2],
    [
      'a result whose action was left out',
      action(is('date'), { UUID: 'R-1', WFDateActionMode: 'Specified Date' }),
      1,
    ],
  ])('become tokens of their names, and the notice says so: %s', (_, first, kept) => {
    const text = plistText({ WFWorkflowActions: [first, referring] });
    const opened = openImportedFile(bytes(text), 'x.plist');
    expect(opened.project.actions).toHaveLength(kept);
    expect(opened.project.actions.at(-1)?.params).toEqual({ text: '{{Result}}' });
    expect(opened.tokenised).toBe(true);
  });
});

describe('what is refused', () => {
  const notAShortcut = plistText({ CFBundleName: 'Other', WFWorkflowActions: { a: 1 } });
  /** The message the project reader gives for the same text: today's import message. */
  const projectMessage = (text: string) => {
    try {
      parseProject(text);
    } catch (error) {
      return (error as Error).message;
    }
    throw new Error('The project reader took it.');
  };

  it.each([
    ['a signed shortcut', new Uint8Array([0x41, 0x45, 0x41, 0x31, 0, 0, 0, 1]), SIGNED_SHORTCUT],
    ['an XML property list that is not a shortcut', bytes(notAShortcut), NOT_A_SHORTCUT],
    ['a binary one', binaryPlistOf(notAShortcut), NOT_A_SHORTCUT],
    ['a property list holding a list', bytes(plistText(['a'])), NOT_A_SHORTCUT],
    ['HTML', bytes('<!doctype html><p>Hi</p>'), projectMessage('<!doctype html><p>Hi</p>')],
    [
      'a damaged binary property list',
      bytes('bplist00\u0001\u0002'),
      projectMessage('bplist00\u0001\u0002'),
    ],
    ['JSON that is no project', bytes('[]'), 'This is not a Stepwright project.'],
  ])('%s', (_, content, message) => {
    expect(() => openImportedFile(content, 'file.shortcut')).toThrow(message);
  });

  it('still opens a project file by its content, whatever its name', () => {
    const text = JSON.stringify({
      format: 'quillmoor-shortcut-project',
      version: 2,
      name: 'Trip',
      actions: [{ id: 'w', kind: 'wait', params: { seconds: '3' } }],
    });
    const opened = openImportedFile(bytes(`\uFEFF${text}`), 'trip.shortcut');
    expect(opened.project.name).toBe('Trip');
    expect(opened.leftOut).toEqual([]);
  });
});

describe('the project’s name from the file name', () => {
  it.each([
    ['Morning Routine.unsigned.shortcut', 'Morning Routine'],
    ['/home/ann/v1.2 Tool.SHORTCUT', 'v1.2 Tool'],
    ['C:\\Users\\Ann\\Plan.plist', 'Plan'],
    ['.shortcut', 'My iPhone Shortcut'],
  ])('%s gives %s', (fileName, name) => {
    expect(shortcutProjectName(fileName)).toBe(name);
  });
});

describe('real files made with Apple’s Shortcuts app', () => {
  const samples = '../shared/shortcut-samples';
  const files = readdirSync(samples).filter((name) => name.endsWith('.shortcut'));

  // The samples' README lists every file in its table; the folder must hold exactly those.
  it('are all there', () => {
    const listed = [
      ...readFileSync(join(samples, 'README.md'), 'utf8').matchAll(/^\| ([^|]+\.shortcut) \|/gm),
    ];
    expect(listed.length).toBeGreaterThan(0);
    expect([...files].sort()).toEqual(listed.map((match) => match[1]).sort());
  });

  it.each(files)('%s opens with what it holds or is refused with a sentence', (file) => {
    const content = new Uint8Array(readFileSync(join(samples, file)));
    let opened;
    try {
      opened = openImportedFile(content, file);
    } catch (error) {
      expect([SIGNED_SHORTCUT, NOT_A_SHORTCUT]).toContain((error as Error).message);
      return;
    }
    expect(opened.project.name).toBe(file.replace(/\.shortcut$/, ''));
    for (const { kind } of opened.project.actions) expect(findActionDefinition(kind)).toBeDefined();
    const positions = opened.leftOut.map((a) => a.position);
    expect(positions).toEqual([...new Set(positions)].sort((a, b) => a - b));
    // Actions of other apps carry their own reverse-DNS identifiers, not only is.workflow.…
    for (const { identifier } of opened.leftOut) expect(identifier).toMatch(/^[\w-]+(\.[\w-]+)+$/);
    expect(() => compileWorkflow(opened.project)).not.toThrow();
  });

  it.each([['Find Shortcut.shortcut', SIGNED_SHORTCUT]])('%s is refused', (file, message) => {
    const content = new Uint8Array(readFileSync(join(samples, file)));
    expect(() => openImportedFile(content, file)).toThrow(message);
  });

  it('Open In Safari.shortcut keeps no action and names both of its own', () => {
    const content = new Uint8Array(readFileSync(join(samples, 'Open In Safari.shortcut')));
    const opened = openImportedFile(content, 'Open In Safari.shortcut');
    expect(opened.project.actions).toEqual([]);
    expect(opened.leftOut).toEqual([
      { identifier: is('getitemfromlist'), position: 1 },
      { identifier: is('showwebpage'), position: 2 },
    ]);
    expect(opened.project.workflow?.showInShareSheet).toBe(true);
  });
});
