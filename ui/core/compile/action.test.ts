import { describe, expect, it } from 'vitest';
import { compileAction, healthTypeFilter } from '../index';
import type { ActionKind, ProjectAction, WorkflowSettings } from '../index';

// Independent literal forms of the fragments, so expectations read as the output does.
const A = (identifier: string, parameters: string) =>
  `<dict><key>WFWorkflowActionIdentifier</key><string>${identifier}</string><key>WFWorkflowActionParameters</key><dict>${parameters}</dict></dict>`;
const S = (key: string, escaped: string) => `<key>${key}</key><string>${escaped}</string>`;
const VAR = (key: string, name: string) =>
  `<key>${key}</key><dict><key>WFSerializationType</key><string>WFTextTokenAttachment</string><key>Value</key><dict>${S('VariableName', name)}${S('Type', 'Variable')}</dict></dict>`;
const TOKENS = (key: string, output: string, ...attachments: [number, string][]) =>
  `<key>${key}</key><dict><key>WFSerializationType</key><string>WFTextTokenString</string><key>Value</key><dict><key>attachmentsByRange</key><dict>` +
  attachments
    .map(
      ([at, name]) =>
        `<key>{${at}, 1}</key><dict>${S('VariableName', name)}${S('Type', 'Variable')}</dict>`,
    )
    .join('') +
  `</dict>${S('string', output)}</dict></dict>`;

const U0 = '61312D30-3030-3000-0000-000000000000';
const U_ASK = '61312D61-736B-0000-0000-000000000000';
const U_GROUP = '61312D67-726F-7570-0000-000000000000';
const U_FALLBACK = '61312D66-616C-6C62-6163-6B0000000000';
const U_INPUT = '61312D69-6E70-7574-0000-000000000000';
const UUID = S('UUID', U0);
const SET = 'is.workflow.actions.setvariable';
const SV = (name: string) => A(SET, S('WFVariableName', name) + UUID);
const SHORTCUT_INPUT =
  '<dict><key>WFSerializationType</key><string>WFTextTokenAttachment</string><key>Value</key><dict>' +
  '<key>VariableName</key><string>ShortcutInput</string><key>Type</key><string>ExtensionInput</string></dict></dict>';
const FFFC = '\uFFFC';

const action = (kind: string, params: Record<string, unknown>): ProjectAction =>
  ({ id: 'a1', kind, params }) as ProjectAction;
const SHARED: WorkflowSettings = {
  inputType: 'Text',
  showInShareSheet: true,
  quickActionSurfaces: [],
};
const NOT_SHARED: WorkflowSettings = { ...SHARED, showInShareSheet: false };

describe('compileAction', () => {
  it('matches the current-date worked example', () => {
    expect(compileAction(action('current-date', { saveAs: 'Today' }))).toBe(
      '<dict><key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.date</string><key>WFWorkflowActionParameters</key><dict><key>WFDateActionMode</key><string>Current Date</string></dict></dict>' +
        '<dict><key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.setvariable</string><key>WFWorkflowActionParameters</key><dict><key>WFVariableName</key><string>Today</string><key>UUID</key><string>61312D30-3030-3000-0000-000000000000</string></dict></dict>',
    );
  });

  it.each<[ActionKind, string, Record<string, unknown>, string]>([
    [
      'capture-screen-text',
      'takes a screenshot, then extracts and stores its text',
      { saveAs: 'Screen Text' },
      A('is.workflow.actions.takescreenshot', '') +
        A('is.workflow.actions.extracttextfromimage', '') +
        SV('Screen Text'),
    ],
    [
      'shortcut-input',
      'stores the input without the Share Sheet, ignoring the prompt',
      { fallbackPrompt: '{{Nope}}', saveAs: 'In' },
      A(
        SET,
        S('WFVariableName', 'In') + '<key>WFInput</key>' + SHORTCUT_INPUT + S('UUID', U_INPUT),
      ),
    ],
    [
      'text',
      'writes text',
      { text: 'Built & ready' },
      A('is.workflow.actions.gettext', S('WFTextActionText', 'Built &amp; ready') + UUID),
    ],
    [
      'show-result',
      'writes tokens',
      { text: 'Hi {{Name}}' },
      A(
        'is.workflow.actions.showresult',
        TOKENS('WFShowResultActionText', `Hi ${FFFC}`, [3, 'Name']) + UUID,
      ),
    ],
    [
      'ask-input',
      'writes every parameter',
      { prompt: 'Age?', inputType: 'Number', defaultValue: '{{Age}}', saveAs: 'Answer' },
      A(
        'is.workflow.actions.ask',
        S('WFAskActionPrompt', 'Age?') +
          S('WFInputType', 'Number') +
          TOKENS('WFAskActionDefaultAnswer', FFFC, [0, 'Age']),
      ) + SV('Answer'),
    ],
    [
      'ask-input',
      'falls back to Text and skips an empty default',
      { prompt: 'Q', inputType: '', defaultValue: '', saveAs: 'A' },
      A('is.workflow.actions.ask', S('WFAskActionPrompt', 'Q') + S('WFInputType', 'Text')) +
        SV('A'),
    ],
    [
      'ask-input',
      'treats absent optional parameters the same',
      { prompt: 'Q', saveAs: 'A' },
      A('is.workflow.actions.ask', S('WFAskActionPrompt', 'Q') + S('WFInputType', 'Text')) +
        SV('A'),
    ],
    [
      'ask-input',
      'keeps a default of spaces',
      { prompt: 'Q', inputType: 'Odd', defaultValue: ' ', saveAs: 'A' },
      A(
        'is.workflow.actions.ask',
        S('WFAskActionPrompt', 'Q') + S('WFInputType', 'Odd') + S('WFAskActionDefaultAnswer', ' '),
      ) + SV('A'),
    ],
    [
      'set-variable',
      'stores the value under its name',
      { name: 'Count', value: '1' },
      A('is.workflow.actions.gettext', S('WFTextActionText', '1')) + SV('Count'),
    ],
    [
      'open-url',
      'passes one variable as an attachment',
      { url: '{{Link}}' },
      A(
        'is.workflow.actions.openurl',
        VAR('WFInput', 'Link') + '<key>Show-WFInput</key><true/>' + UUID,
      ),
    ],
    [
      'clipboard-set',
      'copies text',
      { text: 'x' },
      A(
        'is.workflow.actions.setclipboard',
        S('WFInput', 'x') + '<key>WFLocalOnly</key><false/>' + UUID,
      ),
    ],
    [
      'clipboard-get',
      'stores the clipboard',
      { saveAs: 'Clip' },
      A('is.workflow.actions.getclipboard', '') + SV('Clip'),
    ],
    [
      'notification',
      'writes an empty title too',
      { title: '', body: 'Done' },
      A(
        'is.workflow.actions.notification',
        S('WFNotificationActionTitle', '') + S('WFNotificationActionBody', 'Done') + UUID,
      ),
    ],
    [
      'comment',
      'keeps braces literal',
      { text: '{{X}}' },
      A('is.workflow.actions.comment', S('WFCommentActionText', '{{X}}') + UUID),
    ],
    [
      'wait',
      'writes seconds as text',
      { seconds: '1.5' },
      A('is.workflow.actions.delay', S('WFDelayTime', '1.5') + UUID),
    ],
    [
      'wait',
      'writes seconds with a token as a token string',
      { seconds: '{{Delay}}' },
      A('is.workflow.actions.delay', TOKENS('WFDelayTime', FFFC, [0, 'Delay']) + UUID),
    ],
    [
      'share',
      'shares mixed text as a token string',
      { content: ' {{A}}' },
      A('is.workflow.actions.share', TOKENS('WFInput', ` ${FFFC}`, [1, 'A']) + UUID),
    ],
    [
      'list',
      'drops empty lines and keeps lines of spaces',
      { items: 'a\n\n{{B}}\r\n   \n', saveAs: 'L' },
      A(
        'is.workflow.actions.list',
        '<key>WFItems</key><array>' +
          '<dict><key>WFItemType</key><integer>0</integer><key>WFValue</key><string>a</string></dict>' +
          `<dict><key>WFItemType</key><integer>0</integer>${TOKENS('WFValue', FFFC, [0, 'B'])}</dict>` +
          '<dict><key>WFItemType</key><integer>0</integer><key>WFValue</key><string>   </string></dict>' +
          '</array>',
      ) + SV('L'),
    ],
    [
      'list',
      'writes no items as an open and close pair',
      { items: '\n\r\n', saveAs: 'L' },
      A('is.workflow.actions.list', '<key>WFItems</key><array></array>') + SV('L'),
    ],
    [
      'choose-list',
      'writes an empty prompt and both flags',
      { list: '{{My List}}', prompt: '', saveAs: 'Choice' },
      A(
        'is.workflow.actions.choosefromlist',
        VAR('WFInput', 'My List') +
          S('WFChooseFromListActionPrompt', '') +
          '<key>WFChooseFromListActionSelectMultiple</key><false/><key>WFChooseFromListActionSelectAll</key><false/>',
      ) + SV('Choice'),
    ],
    [
      'download-url',
      'always uses GET',
      { url: 'https://x.test/?a=1&b=2', saveAs: 'R' },
      A(
        'is.workflow.actions.downloadurl',
        S('WFURL', 'https://x.test/?a=1&amp;b=2') + S('WFHTTPMethod', 'GET'),
      ) + SV('R'),
    ],
    [
      'select-file',
      'selects several files',
      { multiple: 'Multiple files', saveAs: 'F' },
      A('is.workflow.actions.file.select', '<key>SelectMultiple</key><true/>') + SV('F'),
    ],
    [
      'select-file',
      'selects one file for any other text',
      { multiple: 'multiple files', saveAs: 'F' },
      A('is.workflow.actions.file.select', '<key>SelectMultiple</key><false/>') + SV('F'),
    ],
    [
      'select-file',
      'selects one file when the choice is absent',
      { saveAs: 'F' },
      A('is.workflow.actions.file.select', '<key>SelectMultiple</key><false/>') + SV('F'),
    ],
    [
      'format-date',
      'writes the custom format only for Custom',
      { date: '{{Now}}', format: 'Custom', custom: 'yyyy-MM-dd', saveAs: 'D' },
      A(
        'is.workflow.actions.format.date',
        VAR('WFDate', 'Now') +
          S('WFDateFormatStyle', 'Custom') +
          S('WFTimeFormatStyle', 'None') +
          S('WFDateFormat', 'yyyy-MM-dd'),
      ) + SV('D'),
    ],
    [
      'format-date',
      'ignores the custom text for other formats',
      { date: 'today', format: 'Long', custom: 'yyyy', saveAs: 'D' },
      A(
        'is.workflow.actions.format.date',
        S('WFDate', 'today') + S('WFDateFormatStyle', 'Long') + S('WFTimeFormatStyle', 'None'),
      ) + SV('D'),
    ],
    [
      'format-date',
      'does not read the custom text for other formats',
      { date: 'd', format: 'Short', saveAs: 'D' },
      A(
        'is.workflow.actions.format.date',
        S('WFDate', 'd') + S('WFDateFormatStyle', 'Short') + S('WFTimeFormatStyle', 'None'),
      ) + SV('D'),
    ],
    [
      'find-health-samples',
      'filters by type',
      { sampleType: 'Steps', saveAs: 'H' },
      A(
        'is.workflow.actions.filter.health.quantity',
        healthTypeFilter('Steps') + '<key>WFContentItemLimitEnabled</key><false/>',
      ) + SV('H'),
    ],
    [
      'health-sample-detail',
      'reads a property',
      { samples: '{{Health Samples}}', detail: 'Duration', saveAs: 'Durations' },
      A(
        'is.workflow.actions.properties.health.quantity',
        S('WFContentItemPropertyName', 'Duration') + VAR('WFInput', 'Health Samples'),
      ) + SV('Durations'),
    ],
  ])('%s %s', (kind, _, params, expected) => {
    expect(compileAction(action(kind, params))).toBe(expected);
  });

  it('writes the health filter with the type escaped and not scanned for tokens', () => {
    expect(healthTypeFilter('{{A}} & B')).toBe(
      '<key>WFContentItemFilter</key><dict><key>Value</key><dict><key>WFActionParameterFilterPrefix</key><integer>1</integer>' +
        '<key>WFContentPredicateBoundedDate</key><false/><key>WFActionParameterFilterTemplates</key><array><dict>' +
        '<key>Bounded</key><true/><key>Operator</key><integer>4</integer><key>Property</key><string>Type</string><key>Removable</key><false/>' +
        '<key>Values</key><dict><key>Enumeration</key><dict><key>Value</key><string>{{A}} &amp; B</string>' +
        '<key>WFSerializationType</key><string>WFStringSubstitutableState</string></dict></dict></dict></array></dict>' +
        '<key>WFSerializationType</key><string>WFContentPredicateTableTemplate</string></dict>',
    );
  });

  describe('shortcut-input', () => {
    const input = action('shortcut-input', { fallbackPrompt: 'Paste {{X}}', saveAs: 'Message' });
    const single = A(
      SET,
      S('WFVariableName', 'Message') + '<key>WFInput</key>' + SHORTCUT_INPUT + S('UUID', U_INPUT),
    );

    it('compiles to one action without settings or without the Share Sheet', () => {
      expect(compileAction(input)).toBe(single);
      expect(compileAction(input, NOT_SHARED)).toBe(single);
    });

    it('asks for the text in the Share Sheet when nothing was passed', () => {
      const group = S('GroupingIdentifier', U_GROUP);
      const askOutput =
        '<dict><key>WFSerializationType</key><string>WFTextTokenAttachment</string><key>Value</key><dict>' +
        `<key>OutputName</key><string>Ask for Input</string><key>OutputUUID</key><string>${U_ASK}</string>` +
        '<key>Type</key><string>ActionOutput</string></dict></dict>';
      expect(compileAction(input, SHARED)).toBe(
        A(
          'is.workflow.actions.conditional',
          `<key>WFInput</key><dict>${S('Type', 'Variable')}<key>Variable</key>${SHORTCUT_INPUT}</dict>` +
            `<key>WFCondition</key><integer>101</integer>${group}<key>WFControlFlowMode</key><integer>0</integer>`,
        ) +
          A(
            'is.workflow.actions.ask',
            TOKENS('WFAskActionPrompt', `Paste ${FFFC}`, [6, 'X']) +
              S('WFInputType', 'Text') +
              S('UUID', U_ASK),
          ) +
          A(
            SET,
            S('WFVariableName', 'Message') +
              `<key>WFInput</key>${askOutput}` +
              S('UUID', U_FALLBACK),
          ) +
          A(
            'is.workflow.actions.conditional',
            `${group}<key>WFControlFlowMode</key><integer>1</integer>`,
          ) +
          single +
          A(
            'is.workflow.actions.conditional',
            `${group}<key>WFControlFlowMode</key><integer>2</integer>`,
          ),
      );
    });

    it('gives the six actions distinct UUIDs for a random-looking id', () => {
      const text = compileAction({ ...input, id: '0f8fad5b-d9cb-469f-a165-70867728950e' }, SHARED);
      const uuids = [
        ...text.matchAll(/<key>(?:UUID|GroupingIdentifier)<\/key><string>([^<]*)<\/string>/g),
      ].map((m) => m[1]);
      expect(uuids).toHaveLength(6);
      expect(new Set(uuids).size).toBe(4);
    });
  });

  describe('failures', () => {
    const missing = (key: string, kind: string) =>
      new Error(`Parameter “${key}” of the “${kind}” action is missing or is not text.`);

    it.each<[string, ProjectAction, WorkflowSettings | undefined, Error]>([
      ['an unknown kind', action('timer', {}), undefined, new Error('Unsupported action: timer')],
      [
        'an inherited property name as kind',
        action('constructor', {}),
        undefined,
        new Error('Unsupported action: constructor'),
      ],
      ['a missing parameter', action('text', {}), undefined, missing('text', 'text')],
      [
        'a parameter that is a number',
        action('wait', { seconds: 2 }),
        undefined,
        missing('seconds', 'wait'),
      ],
      [
        'a null parameter',
        action('notification', { title: null, body: '' }),
        undefined,
        missing('title', 'notification'),
      ],
      [
        'params given as a list',
        action('clipboard-get', ['Clip'] as unknown as Record<string, unknown>),
        undefined,
        missing('saveAs', 'clipboard-get'),
      ],
      [
        'a fallback parameter that is not text',
        action('ask-input', { prompt: 'Q', inputType: 3, saveAs: 'A' }),
        undefined,
        missing('inputType', 'ask-input'),
      ],
      [
        'a missing output variable',
        action('current-date', {}),
        undefined,
        missing('saveAs', 'current-date'),
      ],
      [
        'a missing name of set-variable',
        action('set-variable', { value: 'v' }),
        undefined,
        missing('name', 'set-variable'),
      ],
      [
        'a missing prompt in the Share Sheet',
        action('shortcut-input', { saveAs: 'In' }),
        SHARED,
        missing('fallbackPrompt', 'shortcut-input'),
      ],
      [
        'a missing custom format for Custom',
        action('format-date', { date: 'd', format: 'Custom', saveAs: 'D' }),
        undefined,
        missing('custom', 'format-date'),
      ],
      [
        'a missing format',
        action('format-date', { date: 'd', saveAs: 'D' }),
        undefined,
        missing('format', 'format-date'),
      ],
    ])('fails for %s', (_, subject, settings, error) => {
      expect(() => compileAction(subject, settings)).toThrow(error);
    });

    it('does not need the prompt without the Share Sheet', () => {
      expect(() =>
        compileAction(action('shortcut-input', { saveAs: 'In' }), NOT_SHARED),
      ).not.toThrow();
    });

    it('fails for an id that is not text', () => {
      expect(() =>
        compileAction({ id: 7, kind: 'text', params: { text: 'x' } } as unknown as ProjectAction),
      ).toThrow(new Error('An action of kind “text” has an id that is not text.'));
    });
  });
});
