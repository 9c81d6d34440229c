import { describe, expect, it } from 'vitest';
import {
  compileAction,
  compileWorkflow,
  createAction,
  createProject,
  defaultWorkflowSettings,
} from '../index';
import type { ProjectAction, WorkflowSettings } from '../index';

const HEAD =
  '<?xml version="1.0" encoding="UTF-8"?>\n' +
  '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n';

const frame = (actions: string, flag: string, inputClasses: string, types: string) =>
  HEAD +
  `<plist version="1.0"><dict><key>WFWorkflowActions</key><array>${actions}</array>` +
  '<key>WFWorkflowClientRelease</key><string>22.1</string><key>WFWorkflowClientVersion</key><string>3107.0.8.2</string>' +
  `<key>WFWorkflowHasShortcutInputVariables</key>${flag}` +
  '<key>WFWorkflowIcon</key><dict><key>WFWorkflowIconGlyphNumber</key><integer>59511</integer><key>WFWorkflowIconStartColor</key><integer>4282601983</integer></dict>' +
  '<key>WFWorkflowImportQuestions</key><array/>' +
  `<key>WFWorkflowInputContentItemClasses</key><array>${inputClasses}</array>` +
  '<key>WFWorkflowMinimumClientVersion</key><integer>900</integer><key>WFWorkflowMinimumClientVersionString</key><string>900</string>' +
  '<key>WFWorkflowOutputContentItemClasses</key><array/>' +
  `<key>WFWorkflowTypes</key><array>${types}</array></dict></plist>`;

const RUN_TYPES = '<string>Watch</string><string>WFWorkflowTypeShowInSearch</string>';
const SHARE_TYPES = '<string>ActionExtension</string>';
const TEXT_CLASS = '<string>WFStringContentItem</string>';

describe('compileWorkflow', () => {
  it('matches the two-action worked example byte for byte', () => {
    const project = createProject(
      'Demo',
      [
        { id: 'a1', kind: 'text', params: { text: 'Built on Windows' } },
        { id: 'a2', kind: 'show-result', params: { text: 'Hello {{Name}}' } },
      ],
      defaultWorkflowSettings(),
    );
    expect(compileWorkflow(project)).toBe(
      '<?xml version="1.0" encoding="UTF-8"?>\n' +
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n' +
        '<plist version="1.0"><dict><key>WFWorkflowActions</key><array><dict><key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.gettext</string><key>WFWorkflowActionParameters</key><dict><key>WFTextActionText</key><string>Built on Windows</string><key>UUID</key><string>61312D30-3030-3000-0000-000000000000</string></dict></dict>\n' +
        '<dict><key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.showresult</string><key>WFWorkflowActionParameters</key><dict><key>WFShowResultActionText</key><dict><key>WFSerializationType</key><string>WFTextTokenString</string><key>Value</key><dict><key>attachmentsByRange</key><dict><key>{6, 1}</key><dict><key>VariableName</key><string>Name</string><key>Type</key><string>Variable</string></dict></dict><key>string</key><string>Hello \uFFFC</string></dict></dict><key>UUID</key><string>61322D30-3030-3000-0000-000000000000</string></dict></dict></array><key>WFWorkflowClientRelease</key><string>22.1</string><key>WFWorkflowClientVersion</key><string>3107.0.8.2</string><key>WFWorkflowHasShortcutInputVariables</key><false/><key>WFWorkflowIcon</key><dict><key>WFWorkflowIconGlyphNumber</key><integer>59511</integer><key>WFWorkflowIconStartColor</key><integer>4282601983</integer></dict><key>WFWorkflowImportQuestions</key><array/><key>WFWorkflowInputContentItemClasses</key><array></array><key>WFWorkflowMinimumClientVersion</key><integer>900</integer><key>WFWorkflowMinimumClientVersionString</key><string>900</string><key>WFWorkflowOutputContentItemClasses</key><array/><key>WFWorkflowTypes</key><array><string>Watch</string><string>WFWorkflowTypeShowInSearch</string></array></dict></plist>',
    );
  });

  it('writes an empty action list and the false flag for a project without actions', () => {
    expect(compileWorkflow(createProject('x', []))).toBe(frame('', '<false/>', '', RUN_TYPES));
  });

  const input: ProjectAction = {
    id: 'a1',
    kind: 'shortcut-input',
    params: { fallbackPrompt: 'Paste', saveAs: 'In' },
  };
  const settings = (inputType: string, showInShareSheet: boolean): WorkflowSettings => ({
    inputType,
    showInShareSheet,
    quickActionSurfaces: ['ignored'],
  });

  it.each([
    ['no settings', undefined, RUN_TYPES, ''],
    ['Nothing, not shared', settings('Nothing', false), RUN_TYPES, ''],
    ['Text, not shared', settings('Text', false), RUN_TYPES, TEXT_CLASS],
    ['Nothing, shared', settings('Nothing', true), SHARE_TYPES, ''],
    ['Text, shared', settings('Text', true), SHARE_TYPES, TEXT_CLASS],
    ['lower-case text', settings('text', false), RUN_TYPES, ''],
  ])('follows the settings: %s', (_, workflow, types, inputClasses) => {
    const project = createProject('x', [input], workflow);
    expect(compileWorkflow(project)).toBe(
      frame(compileAction(input, workflow), '<true/>', inputClasses, types),
    );
    const actionCount =
      compileWorkflow(project).split('<key>WFWorkflowActionIdentifier</key>').length - 1;
    expect(actionCount).toBe(workflow?.showInShareSheet ? 6 : 1);
  });

  it('puts line feeds only between project actions', () => {
    const actions = [
      { id: 'a1', kind: 'text', params: { text: 'x' } },
      { id: 'a2', kind: 'current-date', params: { saveAs: 'Today' } },
      input,
    ];
    const text = compileWorkflow(createProject('x', actions, settings('Nothing', true)));
    const list = text.slice(
      text.indexOf('<key>WFWorkflowActions</key>'),
      text.indexOf('<key>WFWorkflowClientRelease</key>'),
    );
    expect(list.split('\n')).toHaveLength(3);
    expect(text.split('\n')).toHaveLength(5);
    expect(text.endsWith('</dict></plist>')).toBe(true);
  });

  it('copies characters XML does not allow unchanged', () => {
    const text = compileWorkflow(
      createProject('x', [{ id: 'a1', kind: 'text', params: { text: 'a\u0001b' } }]),
    );
    expect(text).toContain('<string>a\u0001b</string>');
  });

  it('stops at the first failing action with its message', () => {
    const project = createProject('x', [
      createAction('text'),
      { id: 'a2', kind: 'timer', params: {} },
      { id: 'a3', kind: 'also-unknown', params: {} },
    ]);
    expect(() => compileWorkflow(project)).toThrow(new Error('Unsupported action: timer'));
  });

  it('compiles the same project to the same text every time', () => {
    const project = createProject(
      'x',
      [createAction('ask-input'), createAction('shortcut-input')],
      settings('Text', true),
    );
    expect(compileWorkflow(project)).toBe(compileWorkflow(structuredClone(project)));
  });
});
