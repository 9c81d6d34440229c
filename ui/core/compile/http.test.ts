import { describe, expect, it } from 'vitest';
import { compileAction, headerDictionary, jsonBodyDictionary } from '../index';
import type { ProjectAction } from '../index';

const S = (key: string, escaped: string) => `<key>${key}</key><string>${escaped}</string>`;
const wrap = (items: string) =>
  `<dict><key>Value</key><dict><key>WFDictionaryFieldValueItems</key><array>${items}</array></dict>` +
  '<key>WFSerializationType</key><string>WFDictionaryFieldValue</string></dict>';
const item = (type: number, key: string, value: string) =>
  `<dict><key>WFItemType</key><integer>${type}</integer>${S('WFKey', key)}${value}</dict>`;
const text = (key: string, value: string) => item(0, key, S('WFValue', value));
const real = (key: string, value: string) =>
  item(3, key, `<key>WFValue</key><real>${value}</real>`);
const bool = (key: string, value: boolean) =>
  item(4, key, `<key>WFValue</key>${value ? '<true/>' : '<false/>'}`);
const FFFC = '\uFFFC';
const singleToken = (key: string, name: string) =>
  `<key>${key}</key><dict><key>WFSerializationType</key><string>WFTextTokenString</string><key>Value</key><dict>` +
  `<key>attachmentsByRange</key><dict><key>{0, 1}</key><dict>${S('VariableName', name)}${S('Type', 'Variable')}</dict></dict>` +
  `${S('string', FFFC)}</dict></dict>`;

describe('headerDictionary', () => {
  it.each([
    ['one header', 'Accept: application/json', text('Accept', 'application/json')],
    ['further colons stay in the value', 'Accept: a:b', text('Accept', 'a:b')],
    ['an empty value', 'X-Empty:', text('X-Empty', '')],
    [
      'blank lines, CRLF and white space around names and values',
      '\r\n  A :  1 \u00a0\r\n\t\n B:2',
      text('A', '1') + text('B', '2'),
    ],
    ['repeated names in line order', 'X: 1\nX: 2', text('X', '1') + text('X', '2')],
    ['escaping', 'Q: "a" & <b>', text('Q', '&quot;a&quot; &amp; &lt;b&gt;')],
    [
      'a token value',
      'Authorization: {{Token}}',
      item(0, 'Authorization', singleToken('WFValue', 'Token')),
    ],
    ['no lines', '', ''],
  ])('writes %s', (_, headers, items) => {
    expect(headerDictionary(headers)).toBe(wrap(items));
  });

  it.each([':x', 'Accept', 'A: 1\n  :x', 'A: 1\nno colon here'])('refuses %j', (headers) => {
    expect(() => headerDictionary(headers)).toThrow(
      new Error('Each HTTP header must use Name: Value.'),
    );
  });
});

describe('jsonBodyDictionary', () => {
  it.each([
    ['an empty body', '', ''],
    ['an empty object', ' {} ', ''],
    [
      'each value type',
      '{"t":"x","n":1.5,"y":true,"f":false,"z":null}',
      text('t', 'x') + real('n', '1.5') + bool('y', true) + bool('f', false) + text('z', ''),
    ],
    [
      'array-index keys first, ascending',
      '{"b":1,"1":2,"0":3,"01":4,"4294967294":5,"4294967295":6,"-1":7}',
      real('0', '3') +
        real('1', '2') +
        real('4294967294', '5') +
        real('b', '1') +
        real('01', '4') +
        real('4294967295', '6') +
        real('-1', '7'),
    ],
    [
      'a repeated key keeps its first place and last value',
      '{"a":1,"b":2,"a":"last"}',
      text('a', 'last') + real('b', '2'),
    ],
    [
      'a __proto__ member as an ordinary key',
      '{"__proto__":"p","x":1}',
      text('__proto__', 'p') + real('x', '1'),
    ],
    [
      'a single token as a token string',
      '{"message":"{{Shortcut Input}}"}',
      item(0, 'message', singleToken('WFValue', 'Shortcut Input')),
    ],
    [
      'a token in a key',
      '{"{{K}}":"v"}',
      `<dict><key>WFItemType</key><integer>0</integer>${singleToken('WFKey', 'K')}${S('WFValue', 'v')}</dict>`,
    ],
    [
      'escaped keys and values',
      '{"<&>":"\\"q\\" \\u00e9"}',
      text('&lt;&amp;&gt;', '&quot;q&quot; é'),
    ],
  ])('writes %s', (_, body, items) => {
    expect(jsonBodyDictionary(body)).toBe(wrap(items));
  });

  it.each([
    ['1.0', '1'],
    ['12345678901234567890', '12345678901234567000'],
    ['1e21', '1e+21'],
    ['0.0000001', '1e-7'],
    ['0.000001', '0.000001'],
    ['-0', '0'],
    ['-0.0', '0'],
    ['1.50E2', '150'],
    ['0.1', '0.1'],
    ['123456789012345678901234', '1.2345678901234569e+23'],
    ['-2.5e-10', '-2.5e-10'],
  ])('writes the number %s as %s', (number, written) => {
    expect(jsonBodyDictionary(`{"n":${number}}`)).toBe(wrap(real('n', written)));
  });

  it.each([
    [' ', 'HTTP JSON body must be valid JSON.'],
    ['{', 'HTTP JSON body must be valid JSON.'],
    ["{'a':1}", 'HTTP JSON body must be valid JSON.'],
    ['{"a":1,}', 'HTTP JSON body must be valid JSON.'],
    ['[]', 'HTTP JSON body must be an object.'],
    ['null', 'HTTP JSON body must be an object.'],
    ['"text"', 'HTTP JSON body must be an object.'],
    ['1', 'HTTP JSON body must be an object.'],
    ['true', 'HTTP JSON body must be an object.'],
    ['{"a":{"b":1}}', 'HTTP JSON field “a” must be text, number, boolean, or null.'],
    ['{"ok":1,"x":[],"y":{}}', 'HTTP JSON field “x” must be text, number, boolean, or null.'],
    ['{"<&>":[1]}', 'HTTP JSON field “<&>” must be text, number, boolean, or null.'],
  ])('refuses %j', (body, message) => {
    expect(() => jsonBodyDictionary(body)).toThrow(new Error(message));
  });
});

describe('http-request', () => {
  const A = (parameters: string) =>
    `<dict><key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.downloadurl</string><key>WFWorkflowActionParameters</key><dict>${parameters}</dict></dict>` +
    '<dict><key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.setvariable</string><key>WFWorkflowActionParameters</key><dict>' +
    `${S('WFVariableName', 'Response')}${S('UUID', '61312D30-3030-3000-0000-000000000000')}</dict></dict>`;
  const request = (params: Record<string, unknown>): ProjectAction =>
    ({
      id: 'a1',
      kind: 'http-request',
      params: { url: 'https://api.test', saveAs: 'Response', ...params },
    }) as ProjectAction;
  const HEADERS = `<key>WFHTTPHeaders</key>${wrap(text('Accept', 'x'))}`;

  it.each([
    [
      'GET with headers and an unread invalid body',
      { method: 'GET', bodyType: 'JSON', headers: 'Accept: x', body: '{' },
      S('WFURL', 'https://api.test') + S('WFHTTPMethod', 'GET') + HEADERS,
    ],
    [
      'POST with an empty JSON body',
      { method: 'POST', bodyType: 'JSON', headers: '', body: '' },
      S('WFURL', 'https://api.test') +
        S('WFHTTPMethod', 'POST') +
        S('WFHTTPBodyType', 'JSON') +
        `<key>WFJSONValues</key>${wrap('')}`,
    ],
    [
      'POST with headers and a JSON body',
      { method: 'POST', bodyType: 'JSON', headers: 'Accept: x', body: '{"a":true}' },
      S('WFURL', 'https://api.test') +
        S('WFHTTPMethod', 'POST') +
        HEADERS +
        S('WFHTTPBodyType', 'JSON') +
        `<key>WFJSONValues</key>${wrap(bool('a', true))}`,
    ],
    [
      'fallbacks for an empty method and body type, white-space headers skipped',
      { method: '', bodyType: '', headers: ' \n\t', body: '{}' },
      S('WFURL', 'https://api.test') +
        S('WFHTTPMethod', 'POST') +
        S('WFHTTPBodyType', 'JSON') +
        `<key>WFJSONValues</key>${wrap('')}`,
    ],
    [
      'fallbacks for absent method, body type and body',
      { headers: '' },
      S('WFURL', 'https://api.test') +
        S('WFHTTPMethod', 'POST') +
        S('WFHTTPBodyType', 'JSON') +
        `<key>WFJSONValues</key>${wrap('')}`,
    ],
    [
      'a form body as text',
      { method: 'POST', bodyType: 'Form', headers: '', body: 'a={{X}}&b=2' },
      S('WFURL', 'https://api.test') +
        S('WFHTTPMethod', 'POST') +
        S('WFHTTPBodyType', 'Form') +
        `<key>WFRequestVariable</key><dict><key>WFSerializationType</key><string>WFTextTokenString</string><key>Value</key><dict>` +
        `<key>attachmentsByRange</key><dict><key>{2, 1}</key><dict>${S('VariableName', 'X')}${S('Type', 'Variable')}</dict></dict>` +
        `${S('string', `a=${FFFC}&amp;b=2`)}</dict></dict>`,
    ],
    [
      'an unknown method with an unknown body type',
      { method: 'PUT', bodyType: 'Raw', headers: '', body: '' },
      S('WFURL', 'https://api.test') +
        S('WFHTTPMethod', 'PUT') +
        S('WFHTTPBodyType', 'Raw') +
        S('WFRequestVariable', ''),
    ],
    [
      'a lower-case get as a method with a body',
      { method: 'get', bodyType: 'File', headers: '', body: '{{F}}' },
      S('WFURL', 'https://api.test') +
        S('WFHTTPMethod', 'get') +
        S('WFHTTPBodyType', 'File') +
        singleToken('WFRequestVariable', 'F'),
    ],
  ])('writes %s', (_, params, parameters) => {
    expect(compileAction(request(params))).toBe(A(parameters));
  });

  it.each([
    [
      'a bad header before a bad body',
      { headers: 'Accept', body: '[]' },
      'Each HTTP header must use Name: Value.',
    ],
    ['an invalid JSON body', { headers: '', body: '{' }, 'HTTP JSON body must be valid JSON.'],
    [
      'a missing form body',
      { headers: '', bodyType: 'Form' },
      'Parameter “body” of the “http-request” action is missing or is not text.',
    ],
    [
      'missing headers',
      { body: '' },
      'Parameter “headers” of the “http-request” action is missing or is not text.',
    ],
  ])('fails for %s', (_, params, message) => {
    expect(() => compileAction(request(params))).toThrow(new Error(message));
  });
});
