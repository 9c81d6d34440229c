import { describe, expect, it } from 'vitest';
import { createProject } from '../catalogue/catalogue';
import { findActionIdentifiers, parsesAsXml, readWorkflowDocument } from './document';
import { everyKindProject } from './fixtures';
import { plainDocumentIdentifiers } from './plain-document';
import { compileWorkflow } from '../compile/workflow';

const HEAD =
  '<?xml version="1.0" encoding="UTF-8"?>\n' +
  '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n';
const doc = (body: string) => `${HEAD}<plist version="1.0">${body}</plist>`;

/** What the parser and the identifier pattern alone make of the text. */
const reference = (text: string) => ({
  wellFormed: parsesAsXml(text),
  identifiers: findActionIdentifiers(text),
});

describe('readWorkflowDocument: well-formedness', () => {
  it.each<[string, string, boolean]>([
    [
      'a plain document',
      doc(
        '<dict><key>a</key><string>x &amp; &lt;y&gt; &quot;&apos; ☕ \u{1F600}</string><true/></dict>',
      ),
      true,
    ],
    ['white space around the root', `${HEAD}\n <plist version="1.0"/> \n`, true],
    ['a comment', doc('<!-- note --><array/>'), true],
    ['a character reference', doc('<string>&#65;&#x1F600;</string>'), true],
    ['CDATA', doc('<string><![CDATA[a < b]]></string>'), true],
    ['another attribute', doc("<string a='1'>x</string>"), true],
    ['space in an end tag', doc('<string>x</string >'), true],
    ['no prolog at all', '<plist><array/></plist>', true],
    ['an internal subset', '<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY e "x">]><plist/>', true],
    [
      'an entity the document type declares, which is never loaded',
      '<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY e "x">]><plist>&e;</plist>',
      false,
    ],
    ['a ">" in text', doc('<string>a > b</string>'), true],
    ['U+0001', doc('<string>\u0001</string>'), false],
    ['U+FFFE', doc('<string>\uFFFE</string>'), false],
    ['a lone high surrogate', doc('<string>\uD800</string>'), false],
    ['a lone low surrogate', doc('<string>\uDC00x</string>'), false],
    // The parser alone would join the lone half with the letter after it.
    ['a lone high surrogate before a letter', doc('<string>a\uD800b</string>'), false],
    ['a surrogate pair the wrong way round', doc('<string>\uDE00\uD83D</string>'), false],
    ['a bare ampersand', doc('<string>a & b</string>'), false],
    ['an unknown entity', doc('<string>&nbsp;</string>'), false],
    ['a bare "<"', doc('<string>a < b</string>'), false],
    ['"]]>" in text', doc('<string>]]></string>'), false],
    ['crossed tags', doc('<dict><key></dict></key>'), false],
    ['an unclosed element', doc('<dict><key>a</key>'), false],
    ['a stray end tag', doc('</dict>'), false],
    ['two roots', `${HEAD}<plist/><plist/>`, false],
    ['text after the root', `${HEAD}<plist/>x`, false],
    ['text before the root', `${HEAD}x<plist/>`, false],
    ['no root', HEAD, false],
    ['empty text', '', false],
    ['a tag name starting with a digit', doc('<1a/>'), false],
    [
      'names that begin like the common ones',
      doc('<dicts><keys>a</keys><strin>b</strin><dict/><key/><string/><d/></dicts>'),
      true,
    ],
    ['a common name closed by a longer name', doc('<dict><key>a</keys></dict>'), false],
    ['a common name closed by a shorter name', doc('<dict><string>a</strin></dict>'), false],
    ['a longer name closed by a common name', doc('<dicts></dict></dicts>'), false],
    // Always XML 1.0, whatever version the declaration names.
    [
      'a reference to U+0001 under a 1.1 declaration',
      '<?xml version="1.1"?><plist>&#x1;</plist>',
      false,
    ],
    ['U+007F under a 1.1 declaration', '<?xml version="1.1"?><plist>\u007f</plist>', true],
    [
      'a greater-than sign inside the system literal',
      `<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//A//EN" "a>b[c">\n<plist/>`,
      true,
    ],
  ])('%s: %s', (_, text, expected) => {
    expect(readWorkflowDocument(text).wellFormed).toBe(expected);
    expect(parsesAsXml(text)).toBe(expected);
  });

  it('agrees with the parser on two thousand damaged compiled documents', () => {
    // A few kinds keep each parse short: text with entities and tokens, the Share Sheet block, a header list.
    const kinds = new Set(['shortcut-input', 'text', 'http-request']);
    const project = everyKindProject(undefined, {
      inputType: 'Text',
      showInShareSheet: true,
      quickActionSurfaces: [],
    });
    project.actions = project.actions.filter((action) => kinds.has(action.kind));
    const original = compileWorkflow(project);
    const pieces = [
      '<',
      '>',
      '/',
      '&',
      ';',
      'amp;',
      ']]>',
      '"',
      ' ',
      'a',
      '1',
      '\u0001',
      '\uD83D',
      '\uDE00',
      '<x>',
      '</x>',
      '<!--',
      '\n',
    ];
    // A fixed pseudo-random sequence keeps the cases the same on every run.
    let seed = 12345;
    const next = (limit: number) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % limit;
    };
    let acceptedDamaged = 0;
    for (let round = 0; round < 2000; round += 1) {
      const at = next(original.length + 1);
      const piece = pieces[next(pieces.length)];
      const removed = next(3);
      const damaged =
        original.slice(0, at) + (next(2) === 0 ? piece : '') + original.slice(at + removed);
      const expected = reference(damaged);
      if (JSON.stringify(readWorkflowDocument(damaged)) !== JSON.stringify(expected)) {
        throw new Error(
          `Disagreement at ${at} with ${JSON.stringify(damaged.slice(at - 30, at + 30))}`,
        );
      }
      if (expected.wellFormed && damaged !== original) acceptedDamaged += 1;
    }
    // Both outcomes occur, so the comparison tests both paths.
    expect(acceptedDamaged).toBeGreaterThan(100);
    expect(readWorkflowDocument(original).wellFormed).toBe(true);
  });

  it('accepts the compiled document of an empty project', () => {
    expect(readWorkflowDocument(compileWorkflow(createProject('x', []))).wellFormed).toBe(true);
  });
});

describe('readWorkflowDocument: action identifiers', () => {
  const id = (between: string, string = '<string>a.b</string>') =>
    `<key>WFWorkflowActionIdentifier</key>${between}${string}`;
  // Each document is in the plain form, so the quick scan must find exactly what the pattern finds.
  it.each<[string, string]>([
    ['two identifiers', doc(`<dict>${id('')}</dict><dict>${id('')}</dict>`)],
    ['white space the pattern allows', doc(`<dict>${id('\n\t \u00A0\uFEFF\u2028')}</dict>`)],
    ['an empty identifier', doc(id('', '<string></string>'))],
    ['an identifier with references', doc(id('', '<string>a&amp;b&lt;.rawaction</string>'))],
    ['a key repeated before its string', doc(`<key>WFWorkflowActionIdentifier</key>${id('')}`)],
    ['text other than white space before the string', doc(id('x'))],
    ['an element inside the string', doc(id('', '<string><true/></string>'))],
    ['an empty string element', doc(id('', '<string/>'))],
    ['a string element with an attribute', doc(id('', '<string version="1.0">a</string>'))],
    ['a key with another name', doc('<key>WFWorkflowActionIdentifiers</key><string>a</string>')],
    ['a key with a capital', doc('<Key>WFWorkflowActionIdentifier</Key><string>a</string>')],
    [
      'a key element with a longer name',
      doc('<keys>WFWorkflowActionIdentifier</keys><string>a</string>'),
    ],
    ['a string element with a longer name', doc(id('', '<strings>a</strings>'))],
    [
      'a key holding an element',
      doc('<key><true/>WFWorkflowActionIdentifier</key><string>a</string>'),
    ],
    [
      'a key written with an attribute',
      doc('<key version="1.0">WFWorkflowActionIdentifier</key><string>a</string>'),
    ],
  ])('%s', (_, text) => {
    expect(plainDocumentIdentifiers(text)).toEqual(findActionIdentifiers(text));
  });

  it('leaves a pattern match inside the document type declaration to the pattern', () => {
    const text = `<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//A//EN" "${id('')}">\n<plist/>`;
    expect(readWorkflowDocument(text)).toEqual({ wellFormed: true, identifiers: ['a.b'] });
  });
});
