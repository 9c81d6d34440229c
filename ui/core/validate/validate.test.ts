import { describe, expect, it } from 'vitest';
import {
  ActionCatalogue,
  createProject,
  createSampleProject,
  defaultWorkflowSettings,
  findActionDefinition,
} from '../catalogue/catalogue';
import type { ProjectAction, WorkflowSettings } from '../types';
import { validateProject } from './validate';
import { everyKindProject, httpRequest as http } from './fixtures';
import { compileWorkflow } from '../compile/workflow';

type Actions = Omit<ProjectAction, 'id'>[];

function project(actions: Actions, name = 'Trip', workflow?: WorkflowSettings) {
  return createProject(
    name,
    actions.map((action, i) => ({ id: `a${i + 1}`, ...action })),
    workflow,
  );
}

/**
 * The per-action findings. The compiler refuses some of these projects, so the
 * document-level findings are left out here and tested on their own below.
 */
function actionFindings(actions: Actions, workflow?: WorkflowSettings): string[] {
  const checked = project(actions, 'Trip', workflow);
  let compiled = '';
  try {
    compiled = compileWorkflow(checked);
  } catch {
    // The document rules are not under test here.
  }
  return validateProject(checked, compiled).errors.filter((error) => error.startsWith('Action '));
}

const wait = (seconds: string) => ({ kind: 'wait', params: { seconds } });
const setVariable = (name: string, value = '1') => ({
  kind: 'set-variable',
  params: { name, value },
});

describe('validateProject', () => {
  it('reports the name, a variable used too early and a negative wait, in order', () => {
    const checked = project(
      [{ kind: 'text', params: { text: '{{X}}' } }, setVariable('X'), wait('-2')],
      '   ',
    );
    expect(validateProject(checked, compileWorkflow(checked))).toEqual({
      valid: false,
      errors: [
        'Give the shortcut a name.',
        'Action 1: variable “X” is used before it is set.',
        'Action 3: Seconds must be a non-negative number.',
      ],
      actionCount: 4,
    });
  });

  it('reports only the missing actions for an empty project', () => {
    const empty = createProject('Trip', []);
    expect(validateProject(empty, compileWorkflow(empty))).toEqual({
      valid: false,
      errors: ['Add at least one action.'],
      actionCount: 0,
    });
  });

  // One of each kind holds every kind's Apple actions; Shortcut Input needs only
  // one of its own outside the Share Sheet.
  const appleActionsOfEveryKind = ActionCatalogue.reduce(
    (sum, d) => sum + (d.compiledActions ?? 1),
    0,
  );
  const shortcutInputActions = findActionDefinition('shortcut-input')?.compiledActions ?? 1;
  it.each([
    ['without settings', undefined, appleActionsOfEveryKind - shortcutInputActions + 1],
    ['run normally', defaultWorkflowSettings(), appleActionsOfEveryKind - shortcutInputActions + 1],
    [
      'in the Share Sheet',
      { inputType: 'Text', showInShareSheet: true, quickActionSurfaces: [] },
      appleActionsOfEveryKind,
    ],
  ])('accepts a project using every kind %s', (_, workflow, actionCount) => {
    const checked = everyKindProject(undefined, workflow);
    expect(validateProject(checked, compileWorkflow(checked))).toEqual({
      valid: true,
      errors: [],
      actionCount,
    });
  });

  it('accepts the sample project and leaves it unchanged', () => {
    const sample = createSampleProject();
    const before = structuredClone(sample);
    expect(validateProject(sample, compileWorkflow(sample))).toEqual({
      valid: true,
      errors: [],
      actionCount: 2,
    });
    expect(sample).toEqual(before);
  });
});

describe('action findings', () => {
  it.each<[string, Actions, string[]]>([
    [
      'an unknown kind, which defines nothing',
      [
        { kind: 'timer', params: { saveAs: 'X' } },
        { kind: 'text', params: { text: '{{X}}' } },
      ],
      ['Action 1: unsupported action “timer”.', 'Action 2: variable “X” is used before it is set.'],
    ],
    [
      'a missing parameter as empty text',
      [{ kind: 'text', params: {} }],
      ['Action 1: Text is required.'],
    ],
    [
      'a value of only white space',
      [{ kind: 'text', params: { text: ' \u00a0\u2028\u2029\ufeff\u3000\v\f' } }],
      ['Action 1: Text is required.'],
    ],
    [
      'a value of characters that are not white space',
      [{ kind: 'text', params: { text: '\u200b\u0085' } }],
      [],
    ],
    [
      'a value that is not text as empty text',
      [{ kind: 'text', params: { text: 5 as unknown as string } }],
      ['Action 1: Text is required.'],
    ],
    [
      'a variable used in its own definition',
      [setVariable('X', '{{X}}')],
      ['Action 1: variable “X” is used before it is set.'],
    ],
    [
      'each use of an undefined variable',
      [{ kind: 'show-result', params: { text: '{{A}} and {{A}}' } }],
      [
        'Action 1: variable “A” is used before it is set.',
        'Action 1: variable “A” is used before it is set.',
      ],
    ],
    [
      'a variable set earlier',
      [setVariable('X'), { kind: 'show-result', params: { text: '{{X}}!' } }],
      [],
    ],
    [
      'a name in another case',
      [setVariable('X'), { kind: 'show-result', params: { text: '{{x}}' } }],
      ['Action 2: variable “x” is used before it is set.'],
    ],
    [
      'tokens in fields without the variables flag',
      [
        { kind: 'comment', params: { text: '{{X}}' } },
        {
          kind: 'format-date',
          params: { date: 'now', format: 'Custom', custom: '{{X}}', saveAs: 'D' },
        },
      ],
      [],
    ],
    [
      'a second definition of a name',
      [
        { kind: 'current-date', params: { saveAs: 'Today' } },
        { kind: 'current-date', params: { saveAs: 'Today' } },
      ],
      ['Action 2: variable “Today” is already defined.'],
    ],
    [
      'names that differ by a trailing space',
      [
        { kind: 'current-date', params: { saveAs: 'Today' } },
        { kind: 'current-date', params: { saveAs: 'Today ' } },
      ],
      [],
    ],
    [
      'a broken name, which still counts as defined',
      [setVariable('1st'), setVariable('1st')],
      [
        'Action 1: Variable name must begin with a letter and contain at most 40 letters, numbers, spaces, dashes, or underscores.',
        'Action 2: Variable name must begin with a letter and contain at most 40 letters, numbers, spaces, dashes, or underscores.',
        'Action 2: variable “1st” is already defined.',
      ],
    ],
    [
      'empty output names, which are never defined',
      [
        { kind: 'clipboard-get', params: { saveAs: '' } },
        { kind: 'clipboard-get', params: { saveAs: '' } },
      ],
      ['Action 1: Save clipboard as is required.', 'Action 2: Save clipboard as is required.'],
    ],
    [
      'a name of 41 characters',
      [setVariable(`A${'b'.repeat(40)}`)],
      [
        'Action 1: Variable name must begin with a letter and contain at most 40 letters, numbers, spaces, dashes, or underscores.',
      ],
    ],
    ['a name of 40 characters', [setVariable(`A${'b'.repeat(39)}`)], []],
    [
      'a name of only spaces',
      [{ kind: 'list', params: { items: 'a', saveAs: '   ' } }],
      [
        'Action 1: Save list as is required.',
        'Action 1: Save list as must begin with a letter and contain at most 40 letters, numbers, spaces, dashes, or underscores.',
      ],
    ],
    [
      'a Share Sheet fallback prompt left empty while not shared',
      [{ kind: 'shortcut-input', params: { fallbackPrompt: '', saveAs: 'In' } }],
      ['Action 1: Fallback prompt is required.'],
    ],
    [
      'an unknown Health sample type',
      [{ kind: 'find-health-samples', params: { sampleType: 'Weight', saveAs: 'H' } }],
      ['Action 1: unsupported Health sample type.'],
    ],
    [
      'an empty Health sample type',
      [{ kind: 'find-health-samples', params: { sampleType: '', saveAs: 'H' } }],
      ['Action 1: Health sample type is required.', 'Action 1: unsupported Health sample type.'],
    ],
    [
      'a blank custom date format',
      [
        {
          kind: 'format-date',
          params: { date: 'x', format: 'Custom', custom: ' \t', saveAs: 'D' },
        },
      ],
      ['Action 1: enter a custom date format.'],
    ],
    [
      'no custom format for another style',
      [{ kind: 'format-date', params: { date: 'x', format: 'Long', custom: '', saveAs: 'D' } }],
      [],
    ],
  ])('%s', (_, actions, expected) => {
    expect(actionFindings(actions)).toEqual(expected);
  });

  it.each<[string, string[]]>([
    ['1.5', []],
    ['0x10', []],
    ['0B101', []],
    ['0o17', []],
    ['5.', []],
    ['.5', []],
    ['+2e3', []],
    ['-0', []],
    [' 3 ', []],
    ['\u00a0\u2028\t3\ufeff\u3000', []],
    ['{{Delay}}', ['Action 1: variable “Delay” is used before it is set.']],
    [' ', ['Action 1: Seconds is required.']],
    ['', ['Action 1: Seconds is required.']],
    ['abc', ['Action 1: Seconds must be a non-negative number.']],
    ['-1', ['Action 1: Seconds must be a non-negative number.']],
    ['Infinity', ['Action 1: Seconds must be a non-negative number.']],
    ['1e400', ['Action 1: Seconds must be a non-negative number.']],
    ['-0x10', ['Action 1: Seconds must be a non-negative number.']],
    ['1_000', ['Action 1: Seconds must be a non-negative number.']],
    ['1 000', ['Action 1: Seconds must be a non-negative number.']],
    ['.', ['Action 1: Seconds must be a non-negative number.']],
    ['+0x10', ['Action 1: Seconds must be a non-negative number.']],
    ['0b102', ['Action 1: Seconds must be a non-negative number.']],
    // Neither a zero-width space nor U+0085 is white space, so neither is trimmed.
    ['\u200b3', ['Action 1: Seconds must be a non-negative number.']],
    ['3\u0085', ['Action 1: Seconds must be a non-negative number.']],
  ])('seconds %j', (seconds, expected) => {
    expect(actionFindings([wait(seconds)])).toEqual(expected);
  });

  it.each<[string, string, string[]]>([
    ['open-url', '', ['Action 1: URL is required.', 'Action 1: enter a complete URL.']],
    ['open-url', '{{Link}}', ['Action 1: variable “Link” is used before it is set.']],
    ['open-url', 'shortcuts://x', []],
    ['open-url', 'HTTPS://EXAMPLE.COM/A', []],
    ['open-url', ' \thttps://exa\nmple.com/ ', []],
    ['open-url', 'example.com', ['Action 1: enter a complete URL.']],
    ['open-url', 'https://', ['Action 1: enter a complete URL.']],
    ['open-url', 'mailto:someone', ['Action 1: URL scheme is not allowed.']],
    ['open-url', 'javascript:alert(1)', ['Action 1: URL scheme is not allowed.']],
    ['download-url', 'shortcuts://x', ['Action 1: URL scheme is not allowed.']],
    ['download-url', 'http://127.0.0.1:8080/a', []],
    ['http-request', 'ftp://files.example', ['Action 1: URL scheme is not allowed.']],
    ['http-request', 'https://a b.example', ['Action 1: enter a complete URL.']],
  ])('%s with the URL %j', (kind, url, expected) => {
    const params = kind === 'http-request' ? http({ url }).params : { url, saveAs: 'R' };
    expect(actionFindings([{ kind, params }])).toEqual(expected);
  });

  it.each<[string, Record<string, string>, string[]]>([
    [
      'an empty method',
      { method: '' },
      ['Action 1: Method is required.', 'Action 1: unsupported HTTP method.'],
    ],
    ['a method in lower case', { method: 'post' }, ['Action 1: unsupported HTTP method.']],
    [
      'a body that is not an object',
      { body: '[]' },
      ['Action 1: HTTP JSON body must be an object.'],
    ],
    ['a body that is not JSON', { body: '{' }, ['Action 1: HTTP JSON body must be valid JSON.']],
    [
      'a nested body member',
      { body: '{"a":{"b":1}}' },
      ['Action 1: HTTP JSON field “a” must be text, number, boolean, or null.'],
    ],
    ['an empty body', { body: '' }, []],
    ['a bad body sent with GET', { method: 'GET', body: '{' }, []],
    ['a bad body sent as a form', { bodyType: 'Form', body: '{' }, []],
    [
      'a bad body with an empty body type',
      { bodyType: '', body: '{' },
      ['Action 1: Request body is required.'],
    ],
    [
      'a bad body with an unsupported method',
      { method: 'PUT', body: '[]' },
      ['Action 1: unsupported HTTP method.', 'Action 1: HTTP JSON body must be an object.'],
    ],
    [
      'a header line without a colon',
      { headers: 'Accept' },
      ['Action 1: Each HTTP header must use Name: Value.'],
    ],
    [
      'a header line starting with a colon',
      { headers: 'A: b\n:x' },
      ['Action 1: Each HTTP header must use Name: Value.'],
    ],
    ['headers of only white space', { headers: ' \n\t' }, []],
    [
      'every finding at once, in rule order',
      { method: 'PATCH', url: 'x', body: '1', headers: 'bad', saveAs: '' },
      [
        'Action 1: Save response as is required.',
        'Action 1: enter a complete URL.',
        'Action 1: unsupported HTTP method.',
        'Action 1: HTTP JSON body must be an object.',
        'Action 1: Each HTTP header must use Name: Value.',
      ],
    ],
  ])('http-request with %s', (_, params, expected) => {
    expect(actionFindings([http(params)])).toEqual(expected);
  });
});

describe('document findings', () => {
  const textAction = { kind: 'text', params: { text: 'x' } };

  // UTF-8 cannot carry a lone surrogate either, so the file written would not be the text checked.
  it.each<[string, string, string[]]>([
    ['U+0001', 'bell \u0001', ['The generated Apple property list is malformed.']],
    ['U+FFFF', 'x\uFFFF', ['The generated Apple property list is malformed.']],
    [
      'a lone high surrogate before a letter',
      'a\uD800b',
      ['The generated Apple property list is malformed.'],
    ],
    [
      'a lone high surrogate at the end',
      'a\uDBFF',
      ['The generated Apple property list is malformed.'],
    ],
    ['a lone low surrogate', '\uDFFFz', ['The generated Apple property list is malformed.']],
    [
      'a surrogate pair the wrong way round',
      '\uDE00\uD83D',
      ['The generated Apple property list is malformed.'],
    ],
    ['a surrogate pair', 'smile \uD83D\uDE00', []],
  ])('judges a value holding %s', (_, text, errors) => {
    for (const kind of ['text', 'comment']) {
      const checked = project([{ kind, params: { text } }]);
      expect(validateProject(checked, compileWorkflow(checked)).errors, kind).toEqual(errors);
    }
  });

  it('compares found and expected actions, following the Share Sheet setting', () => {
    const input = { kind: 'shortcut-input', params: { fallbackPrompt: 'p', saveAs: 'In' } };
    const shared = { inputType: 'Nothing', showInShareSheet: true, quickActionSurfaces: [] };
    const notShared = project([input]);
    const report = validateProject(project([input], 'Trip', shared), compileWorkflow(notShared));
    expect(report).toEqual({
      valid: false,
      errors: ['Not every action compiled into the workflow.'],
      actionCount: 1,
    });
  });

  it('counts identifiers with white space before their string and refuses placeholders', () => {
    const document =
      '<plist version="1.0"><dict><key>WFWorkflowActions</key><array>' +
      '<dict><key>WFWorkflowActionIdentifier</key>\n\t <string>is.workflow.actions.gettext</string></dict>' +
      '<dict><key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.x.rawaction</string></dict>' +
      '</array></dict></plist>';
    expect(validateProject(project([textAction, textAction]), document)).toEqual({
      valid: false,
      errors: ['The workflow contains an unsupported placeholder action.'],
      actionCount: 2,
    });
  });

  it('gives every document finding after the action findings, in order', () => {
    const document = '<key>WFWorkflowActionIdentifier</key><string></string>';
    expect(
      validateProject(project([{ kind: 'text', params: { text: '' } }, textAction], ''), document),
    ).toEqual({
      valid: false,
      errors: [
        'Give the shortcut a name.',
        'Action 1: Text is required.',
        'The generated Apple property list is malformed.',
        'Not every action compiled into the workflow.',
        'The workflow contains an unsupported placeholder action.',
      ],
      actionCount: 1,
    });
  });

  it('loads no document type and resolves no entity it declares', () => {
    const head = '<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY x "boom">]>';
    const checked = project([textAction]);
    const compiled = compileWorkflow(checked);
    const body = compiled.slice(compiled.indexOf('<plist'));
    expect(validateProject(checked, head + body).valid).toBe(true);
    expect(
      validateProject(checked, head + body.replace('<string>x</string>', '<string>&x;</string>'))
        .errors,
    ).toEqual(['The generated Apple property list is malformed.']);
  });
});
