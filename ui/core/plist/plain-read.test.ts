// The quick reader of the compiler's plain fragments gives what the XML parser
// gives, and leaves everything outside that plain form to the parser.
import { describe, expect, it } from 'vitest';
import { compileAction } from '../compile/action';
import { everyKindProject } from '../validate/fixtures';
import { compileWorkflow } from '../compile/workflow';
import { readPlainDocument, readPlainElements } from './plain-read';
import { readXmlPlist } from './read';

const parsed = (fragments: string) => readXmlPlist(`<plist><array>${fragments}</array></plist>`);

describe('reading the compiler’s plain fragments', () => {
  const project = everyKindProject(22, {
    inputType: 'Text',
    showInShareSheet: true,
    quickActionSurfaces: [],
  });

  it.each(project.actions.map((action) => [action.kind, action] as const))(
    'reads %s as the parser does',
    (_, action) => {
      const fragments = compileAction(action, project.workflow);
      expect(readPlainElements(fragments)).toEqual(parsed(fragments));
    },
  );

  it('reads character references as the parser does', () => {
    const fragments = '<string>a&#13;b&#x1F600;&amp;</string>';
    expect(readPlainElements(fragments)).toEqual(parsed(fragments));
  });

  it('reads a whole document as the parser does, and leaves other documents to it', () => {
    const document = compileWorkflow(project);
    expect(readPlainDocument(document)).toEqual(readXmlPlist(document));
    expect(readPlainDocument(document.replace('<plist version="1.0">', '<plist>'))).toBeUndefined();
    expect(readPlainDocument(`${document}<!-- -->`)).toBeUndefined();
  });

  it.each([
    ['a carriage return, which XML reading turns into a line feed', '<string>a\rb</string>'],
    ['a reference to a character XML does not allow', '<string>a&#1;b</string>'],
    ['a reference that is not one', '<string>a&#;b</string>'],
    ['an attribute', '<dict x="1"></dict>'],
    ['character data', '<string><![CDATA[a]]></string>'],
    ['a character XML does not allow', '<string>\u0001</string>'],
    ['an unknown element', '<set></set>'],
    ['a tag that is not closed', '<dict><key>a</key><string>b</string>'],
    ['a key without a value', '<dict><key>a</key></dict>'],
    ['text between elements', '<array>x<true/></array>'],
    ['a less-than sign in text', '<string>a<b</string>'],
  ])('leaves %s to the parser', (_, fragments) => {
    expect(readPlainElements(fragments)).toBeUndefined();
  });
});
