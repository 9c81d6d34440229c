import { describe, expect, it } from 'vitest';
import {
  actionElement,
  actionOutputAttachment,
  derivedUuid,
  escapeXml,
  inputEntry,
  pairWithSetVariable,
  shortcutInputAttachment,
  stringEntry,
  textEntry,
} from '../index';
import { findVariableTokens, isBlank, isVariableName, trimWhiteSpace } from '../text/text';

const FFFC = '\uFFFC';
const variable = (position: number, name: string) =>
  `<key>{${position}, 1}</key><dict><key>VariableName</key><string>${name}</string><key>Type</key><string>Variable</string></dict>`;
const tokenString = (key: string, attachments: string, output: string) =>
  `<key>${key}</key><dict><key>WFSerializationType</key><string>WFTextTokenString</string>` +
  `<key>Value</key><dict><key>attachmentsByRange</key><dict>${attachments}</dict>` +
  `<key>string</key><string>${output}</string></dict></dict>`;

describe('escapeXml and stringEntry', () => {
  it('escapes the five special characters and nothing else', () => {
    expect(escapeXml(`a&b<c>d"e'f`)).toBe('a&amp;b&lt;c&gt;d&quot;e&apos;f');
    expect(escapeXml('\u0001 é € 😀 \t')).toBe('\u0001 é € 😀 \t');
    expect(escapeXml('&amp;')).toBe('&amp;amp;');
  });

  it('writes an empty string as an open and close pair', () => {
    expect(stringEntry('K', '')).toBe('<key>K</key><string></string>');
  });
});

describe('textEntry', () => {
  it('matches the worked example', () => {
    expect(textEntry('WFTextActionText', 'Hi {{Name}}, see {{Place}}!')).toBe(
      '<key>WFTextActionText</key><dict><key>WFSerializationType</key><string>WFTextTokenString</string><key>Value</key><dict><key>attachmentsByRange</key><dict>' +
        '<key>{3, 1}</key><dict><key>VariableName</key><string>Name</string><key>Type</key><string>Variable</string></dict>' +
        '<key>{10, 1}</key><dict><key>VariableName</key><string>Place</string><key>Type</key><string>Variable</string></dict>' +
        `</dict><key>string</key><string>Hi ${FFFC}, see ${FFFC}!</string></dict></dict>`,
    );
  });

  it('writes text without tokens as an escaped string', () => {
    expect(textEntry('WFTextActionText', 'plain & <simple>')).toBe(
      '<key>WFTextActionText</key><string>plain &amp; &lt;simple&gt;</string>',
    );
  });

  it.each([
    ['"&" counts once', 'a & {{B}}', variable(4, 'B'), `a &amp; ${FFFC}`],
    ['astral characters count twice', '😀 {{A}}', variable(3, 'A'), `😀 ${FFFC}`],
    ['adjacent tokens', '{{A}}{{B}}', variable(0, 'A') + variable(1, 'B'), FFFC + FFFC],
    ['a third brace stays literal', '{{{Name}}}', variable(1, 'Name'), `{${FFFC}}`],
    ['a trailing space is part of the name', '{{Name }}', variable(0, 'Name '), FFFC],
    ['names of 40 characters', `{{${'a'.repeat(40)}}}`, variable(0, 'a'.repeat(40)), FFFC],
    ['allowed name characters', 'x{{A1 _-z}}y', variable(1, 'A1 _-z'), `x${FFFC}y`],
    ['escaping after the token', '{{A}}<"\'>', variable(0, 'A'), `${FFFC}&lt;&quot;&apos;&gt;`],
    ['a literal run before a token', '{{ x}} {{Y}}', variable(7, 'Y'), `{{ x}} ${FFFC}`],
  ])('%s', (_, text, attachments, output) => {
    expect(textEntry('K', text)).toBe(tokenString('K', attachments, output));
  });

  it.each([
    ['a leading space', '{{ Name}}'],
    ['41 characters', `{{${'a'.repeat(41)}}}`],
    ['a dot', '{{Na.me}}'],
    ['a leading digit', '{{1st}}'],
    ['single braces', '{Name}'],
    ['an empty name', '{{}}'],
    ['a non-ASCII letter', '{{Café}}'],
  ])('keeps %s as literal text', (_, text) => {
    expect(textEntry('K', text)).toBe(`<key>K</key><string>${text}</string>`);
  });
});

describe('inputEntry', () => {
  it('uses the single-variable attachment for exactly one token', () => {
    expect(inputEntry('WFInput', '{{A}}')).toBe(
      '<key>WFInput</key><dict><key>WFSerializationType</key><string>WFTextTokenAttachment</string>' +
        '<key>Value</key><dict><key>VariableName</key><string>A</string><key>Type</key><string>Variable</string></dict></dict>',
    );
  });

  it.each([
    [' {{A}}', tokenString('WFInput', variable(1, 'A'), ` ${FFFC}`)],
    ['{{A}} ', tokenString('WFInput', variable(0, 'A'), `${FFFC} `)],
    ['{{A}}{{B}}', tokenString('WFInput', variable(0, 'A') + variable(1, 'B'), FFFC + FFFC)],
    ['https://x', '<key>WFInput</key><string>https://x</string>'],
  ])('falls back to textEntry for %j', (text, expected) => {
    expect(inputEntry('WFInput', text)).toBe(expected);
  });
});

describe('attachments and action elements', () => {
  it('writes the action output attachment', () => {
    expect(actionOutputAttachment('Ask for Input', 'U-1')).toBe(
      '<dict><key>WFSerializationType</key><string>WFTextTokenAttachment</string><key>Value</key><dict>' +
        '<key>OutputName</key><string>Ask for Input</string><key>OutputUUID</key><string>U-1</string>' +
        '<key>Type</key><string>ActionOutput</string></dict></dict>',
    );
  });

  it('writes the shortcut input attachment', () => {
    expect(shortcutInputAttachment()).toBe(
      '<dict><key>WFSerializationType</key><string>WFTextTokenAttachment</string><key>Value</key><dict>' +
        '<key>VariableName</key><string>ShortcutInput</string><key>Type</key><string>ExtensionInput</string></dict></dict>',
    );
  });

  it('writes an action with and without parameters', () => {
    expect(actionElement('is.workflow.actions.x', '')).toBe(
      '<dict><key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.x</string><key>WFWorkflowActionParameters</key><dict></dict></dict>',
    );
    expect(actionElement('a', '<key>P</key><true/>')).toContain(
      '<key>WFWorkflowActionParameters</key><dict><key>P</key><true/></dict></dict>',
    );
  });

  it('pairs an action with a Set Variable that carries the UUID', () => {
    expect(
      pairWithSetVariable(
        { id: 'a1', kind: 'x', params: {} },
        'is.workflow.actions.getclipboard',
        '',
        'Clip & Co',
      ),
    ).toBe(
      '<dict><key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.getclipboard</string><key>WFWorkflowActionParameters</key><dict></dict></dict>' +
        '<dict><key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.setvariable</string><key>WFWorkflowActionParameters</key><dict>' +
        '<key>WFVariableName</key><string>Clip &amp; Co</string><key>UUID</key><string>61312D30-3030-3000-0000-000000000000</string></dict></dict>',
    );
  });
});

describe('derivedUuid', () => {
  it.each([
    ['a1', undefined, '61312D30-3030-3000-0000-000000000000'],
    ['a1', 'ask', '61312D61-736B-0000-0000-000000000000'],
    ['a1', 'group', '61312D67-726F-7570-0000-000000000000'],
    ['a1', 'fallback', '61312D66-616C-6C62-6163-6B0000000000'],
    ['a1', 'input', '61312D69-6E70-7574-0000-000000000000'],
    ['a\tb', undefined, '619622D3-0303-0300-0000-000000000000'],
    ['é', undefined, 'E92D3030-3030-0000-0000-000000000000'],
    ['', undefined, '2D303030-3000-0000-0000-000000000000'],
    ['€', undefined, '20AC2D30-3030-3000-0000-000000000000'],
    // Only the first unit of a surrogate pair is written.
    ['😀', undefined, 'D83D2D30-3030-3000-0000-000000000000'],
    ['abcdefghijk', '', '61626364-6566-6768-696A-6B2D00000000'],
  ])('derives %j with suffix %j', (id, suffix, expected) => {
    expect(derivedUuid(id, suffix)).toBe(expected);
  });

  it('uses 32 digits without padding when the text is exactly that long', () => {
    // "abcdefghijklmno" + "-" = 16 characters of two digits each.
    expect(derivedUuid('abcdefghijklmno', '')).toBe('61626364-6566-6768-696A-6B6C6D6E6F2D');
  });

  const id = '3b241101-e2bb-4255-8caf-4136c566a962';
  const SHAPE = /^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$/;

  it('gives five different well-formed UUIDs for the suffixes of a 36-character id, stable across calls', () => {
    const suffixes = ['0000', 'ask', 'group', 'fallback', 'input'];
    const uuids = suffixes.map((suffix) => derivedUuid(id, suffix));
    expect(new Set(uuids).size).toBe(5);
    for (const uuid of uuids) expect(uuid).toMatch(SHAPE);
    expect(suffixes.map((suffix) => derivedUuid(id, suffix))).toEqual(uuids);
    expect(derivedUuid(id)).toBe(uuids[0]);
  });

  it('depends on every character of a long id and suffix', () => {
    const seen = new Set([derivedUuid(id, 'fallback')]);
    for (let i = 0; i < id.length; i += 1) {
      const changed = id.slice(0, i) + (id[i] === 'f' ? 'e' : 'f') + id.slice(i + 1);
      seen.add(derivedUuid(changed, 'fallback'));
    }
    for (const suffix of ['fallbacK', 'Fallback', 'fallback ', 'fallbac'])
      seen.add(derivedUuid(id, suffix));
    expect(seen.size).toBe(id.length + 5);
  });

  // Outputs of the 128-bit hash for texts longer than 32 digits, pinned so that
  // every project keeps its UUIDs across changes to how the hash is computed.
  it.each([
    [id, undefined, '759DC5BB-BFDC-428A-88B2-618055516964'],
    [id, 'ask', 'DB57532D-D56F-39E9-AF2A-038EDE3AFCAD'],
    [id, 'group', '991DB4AD-E805-E076-337D-147392E3F297'],
    [id, 'fallback', 'D686BEBE-F51E-E925-2942-F03CD3AEBA9A'],
    [id, 'input', '080215D7-EB05-E076-337D-2F831A2D7A50'],
    ['00000000-0000-4000-8000-000000000000', undefined, '2813A964-7850-E3B1-B7D1-363F1949564F'],
    ['ffffffff-ffff-4fff-bfff-ffffffffffff', 'input', 'FCA83BC7-F148-529D-D7E3-648299E68297'],
    ['Ångström café № 7 — ☕', 'ask', '402E51EA-A4E2-5987-874B-48176F550D35'],
    ['😀😀😀😀😀😀😀😀', '0000', 'E00AFD39-3749-DF1F-06EA-FB8AA3D914EF'],
    ['abcdefghijklmnop', '', '531BB2F5-6837-F202-8A40-40A7A72C5AEF'],
    ['', 'a very long suffix beyond thirty-two digits', '4CE34B1D-78B3-C691-FFF7-AF866E4AC447'],
    ['x'.repeat(1000), 'fallback', '94B51C44-7B43-84A5-B6A3-6AAF432BDA25'],
    // Just past 32 digits: 33 one-digit units, eight surrogate pairs.
    ['\u0001'.repeat(31), '', '6B83C56E-A75C-F863-38A2-875191B3EE72'],
    ['😀'.repeat(8), '', 'B985E235-2342-48C7-4905-29198577941F'],
    // Short enough to stay readable: 32 digits from 31 units, seven surrogate
    // pairs, a lone surrogate, U+0000 and U+FFFF.
    ['\u0001'.repeat(30), '', '11111111-1111-1111-1111-11111111112D'],
    ['😀'.repeat(7), '', 'D83DD83D-D83D-D83D-D83D-D83DD83D2D00'],
    ['\uD800 lone', 'group', 'D800206C-6F6E-652D-6772-6F7570000000'],
    ['\u0000\uFFFF\u00FF', 'input', '0FFFFFF2-D696-E707-5740-000000000000'],
  ])('derives %j with suffix %j as it always has', (longId, suffix, expected) => {
    expect(derivedUuid(longId, suffix)).toBe(expected);
  });

  it('keeps the boundary between id and suffix', () => {
    expect(derivedUuid(`${id}-a`, 'sk')).not.toBe(derivedUuid(id, 'a-sk'));
  });
});

describe('text rules', () => {
  it('scans tokens left to right with UTF-16 offsets', () => {
    expect(findVariableTokens('😀{{A}} {{{B}}}')).toEqual([
      { name: 'A', start: 2, end: 7 },
      { name: 'B', start: 9, end: 14 },
    ]);
  });

  const forty = `A${'b'.repeat(39)}`;
  it.each([
    ['no braces', 'plain text', []],
    ['unclosed', '{{Name', []],
    ['closed once', '{{Name}', []],
    ['a lone brace inside', '{{Na}me}}', []],
    ['a name of 40', `{{${forty}}}`, [[forty, 0, 44]]],
    ['a name of 41', `{{${forty}c}}`, []],
    ['a digit first', '{{1st}}', []],
    ['a space first', '{{ Name}}', []],
    ['a trailing space', '{{Name }}', [['Name ', 0, 9]]],
    ['a line break inside', '{{Na\nme}}', []],
    ['an empty name', '{{}}', []],
    ['a rejected run, then a token inside it', '{{a{{b}}', [['b', 3, 8]]],
    [
      'adjacent tokens',
      '{{A}}{{B}}',
      [
        ['A', 0, 5],
        ['B', 5, 10],
      ],
    ],
    ['closing braces shared by nothing', '{{A}}}}', [['A', 0, 5]]],
    ['a long run of opening braces', `${'{'.repeat(1000)}x}}`, [['x', 998, 1003]]],
    ['many runs and one close', `${'{{.'.repeat(500)}{{y}}`, [['y', 1500, 1505]]],
  ])('finds tokens in %s', (_, text, expected) => {
    expect(findVariableTokens(text)).toEqual(
      expected.map(([name, start, end]) => ({ name, start, end })),
    );
  });

  it.each([
    ['Name', true],
    ['Name ', true],
    ['a'.repeat(40), true],
    ['a'.repeat(41), false],
    ['1st', false],
    [' Name', false],
    ['', false],
    ['{{Name}}', false],
    ['Na.me', false],
  ])('isVariableName(%j) is %s', (text, valid) => {
    expect(isVariableName(text)).toBe(valid);
  });

  it('trims the whole white-space set and nothing else', () => {
    const space = '\t\n\v\f\r \u00a0\ufeff\u1680\u2000\u200a\u202f\u205f\u3000\u2028\u2029';
    expect(trimWhiteSpace(`${space}a b${space}`)).toBe('a b');
    expect(isBlank(space)).toBe(true);
    expect(isBlank('')).toBe(true);
    expect(trimWhiteSpace('\u200bx\u0085')).toBe('\u200bx\u0085');
    expect(isBlank('\u200b')).toBe(false);
  });
});
