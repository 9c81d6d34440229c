// Control-flow blocks between the project and Apple's documents: the cards
// compile to the actions Apple's app writes (written here by hand), those
// documents open as the same cards, older word conditions and values no
// field can show are written back as the file has them, malformed groups
// stay kept actions, and random nested projects come back unchanged.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { createAction, createProject } from '../catalogue/catalogue';
import { blockRole, createBlock } from '../catalogue/blocks';
import { blockCardKind } from './blocks';
import { openImportedFile, SIGNED_SHORTCUT } from './open-file';
import { blockStructure } from '../blocks/structure';
import { compileWorkflow } from '../compile/workflow';
import { derivedUuid } from '../compile/uuid';
import { readXmlPlist } from '../plist/read';
import {
  PlistReal,
  plistEqual,
  plistMember,
  type PlistDict,
  type PlistValue,
} from '../plist/values';
import { KEPT_KIND, type ProjectAction } from '../types';
import { checkActions } from '../validate/validate';
import { seededRandom } from './fixtures';
import { readShortcut } from './reader';
import { MAX_PROJECT_ACTIONS, parseProject } from '../project-file/format';
import { serializeProject } from '../project-file/serialize';

const is = (name: string) => `is.workflow.actions.${name}`;

function apple(identifier: string, params: Record<string, PlistValue>): PlistDict {
  return { WFWorkflowActionIdentifier: is(identifier), WFWorkflowActionParameters: params };
}

/** A card of block `group` with a readable id, so its UUID is known here. */
function card(id: string, kind: string, group: string, params: Record<string, string> = {}) {
  return { id, kind, params: { ...params, group } } satisfies ProjectAction;
}

/** A block marker as Apple's app writes it, with the UUID the card's id gives. */
function marker(
  identifier: string,
  id: string,
  group: string,
  mode: number,
  params: Record<string, PlistValue> = {},
): PlistDict {
  return apple(identifier, {
    ...params,
    GroupingIdentifier: group,
    WFControlFlowMode: mode,
    UUID: derivedUuid(id),
  });
}

const variable = (name: string): PlistDict => ({
  Value: { Type: 'Variable', VariableName: name },
  WFSerializationType: 'WFTextTokenAttachment',
});
const ifInput = (name: string): PlistDict => ({ Type: 'Variable', Variable: variable(name) });

function compiledActions(actions: ProjectAction[]): PlistValue[] {
  const document = readXmlPlist(compileWorkflow(createProject('Blocks', actions))) as PlistDict;
  return plistMember(document, 'WFWorkflowActions') as PlistValue[];
}

function opened(actions: PlistDict[]) {
  return readShortcut({ WFWorkflowActions: actions }, 'Blocks').project;
}

const shapeOf = (actions: ProjectAction[]) => actions.map(({ kind, params }) => ({ kind, params }));

// Each condition by its name on the card, the code Apple's app writes and the key of its value.
const CONDITIONS: [string, number, string | undefined, PlistValue | undefined][] = [
  ['is', 4, 'WFConditionalActionString', 'Yes'],
  ['is not', 5, 'WFConditionalActionString', 'Yes'],
  ['contains', 99, 'WFConditionalActionString', 'Yes'],
  ['does not contain', 999, 'WFConditionalActionString', 'Yes'],
  ['begins with', 8, 'WFConditionalActionString', 'Yes'],
  ['ends with', 9, 'WFConditionalActionString', 'Yes'],
  ['is greater than', 2, 'WFNumberValue', new PlistReal(2.5)],
  ['is greater than or equal to', 3, 'WFNumberValue', new PlistReal(2.5)],
  ['is less than', 0, 'WFNumberValue', new PlistReal(2.5)],
  ['is less than or equal to', 1, 'WFNumberValue', new PlistReal(2.5)],
  ['has any value', 100, undefined, undefined],
  ['does not have any value', 101, undefined, undefined],
];

describe('an If block', () => {
  it.each(CONDITIONS)(
    'with “%s” compiles as Apple writes it and opens as the same cards',
    (condition, code, key, compared) => {
      const value = key === undefined ? '' : key === 'WFNumberValue' ? '2.5' : 'Yes';
      const cards = [
        card('h', 'if', 'G', { input: '{{Answer}}', condition, value }),
        card('o', 'otherwise', 'G'),
        card('e', 'end-if', 'G'),
      ];
      const expected = [
        marker('conditional', 'h', 'G', 0, {
          WFInput: ifInput('Answer'),
          WFCondition: code,
          ...(key === undefined ? {} : { [key]: compared! }),
        }),
        marker('conditional', 'o', 'G', 1),
        marker('conditional', 'e', 'G', 2),
      ];
      expect(plistEqual(compiledActions(cards), expected)).toBe(true);
      expect(shapeOf(opened(expected).actions)).toEqual(shapeOf(cards));
    },
  );

  it('written by the older app, with word conditions and what it leaves out, comes back as the file has it', () => {
    const file = [
      // No input (the previous action's output), no UUID, a real beside a string.
      apple('conditional', {
        WFCondition: 'Equals',
        WFConditionalActionString: '0',
        WFNumberValue: new PlistReal(0),
        GroupingIdentifier: 'W',
        WFControlFlowMode: 0,
      }),
      apple('conditional', { GroupingIdentifier: 'W', WFControlFlowMode: 2, UUID: 'END' }),
      // No condition at all: the app's default, contains.
      apple('conditional', {
        WFConditionalActionString: 'x.com',
        GroupingIdentifier: 'V',
        WFControlFlowMode: 0,
      }),
      apple('conditional', { GroupingIdentifier: 'V', WFControlFlowMode: 2 }),
      apple('conditional', {
        WFCondition: 'Is Greater Than',
        WFNumberValue: new PlistReal(1.3),
        GroupingIdentifier: 'U',
        WFControlFlowMode: 0,
      }),
      apple('conditional', { GroupingIdentifier: 'U', WFControlFlowMode: 2 }),
    ];
    const project = opened(file);
    expect(shapeOf(project.actions.filter((action) => action.kind === 'if'))).toEqual([
      { kind: 'if', params: { input: '', condition: 'Equals', value: '0', group: 'W' } },
      { kind: 'if', params: { input: '', condition: '', value: 'x.com', group: 'V' } },
      { kind: 'if', params: { input: '', condition: 'Is Greater Than', value: '1.3', group: 'U' } },
    ]);
    expect(plistEqual(compiledActions(project.actions), file)).toBe(true);
    expect(checkActions(project)).toEqual([]);
  });

  it('keeps a value no field can show, such as another action’s output, as the file has it', () => {
    const output = {
      Value: { Type: 'ActionOutput', OutputUUID: 'OUT', OutputName: 'Text' },
      WFSerializationType: 'WFTextTokenAttachment',
    };
    const file = [
      apple('conditional', {
        WFInput: { Type: 'Variable', Variable: output },
        WFCondition: 99,
        WFConditionalActionString: 'a',
        GroupingIdentifier: 'R',
        WFControlFlowMode: 0,
      }),
      apple('conditional', { GroupingIdentifier: 'R', WFControlFlowMode: 2 }),
      apple('repeat.each', { WFInput: output, GroupingIdentifier: 'S', WFControlFlowMode: 0 }),
      apple('repeat.each', { GroupingIdentifier: 'S', WFControlFlowMode: 2 }),
    ];
    const project = opened(file);
    expect(project.actions.map((action) => action.kind)).toEqual([
      'if',
      'end-if',
      'repeat-each',
      'end-repeat-each',
    ]);
    expect(project.actions[0].params.input).toBe('');
    expect(project.actions[2].params.list).toBe('');
    expect(plistEqual(compiledActions(project.actions), file)).toBe(true);
    // Editing a field writes it; what the field left alone stays.
    const edited = [
      { ...project.actions[0], params: { ...project.actions[0].params, value: 'b' } },
      ...project.actions.slice(1),
    ];
    const params = plistMember(
      compiledActions(edited)[0] as PlistDict,
      'WFWorkflowActionParameters',
    ) as PlistDict;
    expect(params.WFConditionalActionString).toBe('b');
    expect(
      plistEqual(params.WFInput, (file[0].WFWorkflowActionParameters as PlistDict).WFInput),
    ).toBe(true);
  });
});

describe('Repeat, Repeat with Each and Choose from Menu', () => {
  it('compile as Apple writes them, nested, and open as the same cards', () => {
    const cards = [
      card('r', 'repeat', 'R', { count: '3' }),
      card('m', 'menu', 'M', { prompt: 'Pick {{Repeat Index}}', items: 'One\nTwo' }),
      card('c1', 'menu-case', 'M', { title: 'One' }),
      card('l', 'repeat-each', 'L', { list: '{{My List}}' }),
      card('le', 'end-repeat-each', 'L'),
      card('c2', 'menu-case', 'M', { title: 'Two' }),
      card('me', 'end-menu', 'M'),
      card('re', 'end-repeat', 'R'),
    ];
    const expected = [
      marker('repeat.count', 'r', 'R', 0, { WFRepeatCount: 3 }),
      marker('choosefrommenu', 'm', 'M', 0, {
        WFMenuPrompt: {
          Value: {
            string: 'Pick \uFFFC',
            attachmentsByRange: { '{5, 1}': { Type: 'Variable', VariableName: 'Repeat Index' } },
          },
          WFSerializationType: 'WFTextTokenString',
        },
        WFMenuItems: ['One', 'Two'],
      }),
      marker('choosefrommenu', 'c1', 'M', 1, { WFMenuItemTitle: 'One' }),
      marker('repeat.each', 'l', 'L', 0, { WFInput: variable('My List') }),
      marker('repeat.each', 'le', 'L', 2),
      marker('choosefrommenu', 'c2', 'M', 1, { WFMenuItemTitle: 'Two' }),
      marker('choosefrommenu', 'me', 'M', 2),
      marker('repeat.count', 're', 'R', 2),
    ];
    expect(plistEqual(compiledActions(cards), expected)).toBe(true);
    expect(shapeOf(opened(expected).actions)).toEqual(shapeOf(cards));
  });

  it('a repeat count held in a variable opens editable', () => {
    const file = [
      apple('repeat.count', {
        GroupingIdentifier: 'C',
        WFRepeatCount: variable('Length'),
        WFControlFlowMode: 0,
      }),
      apple('repeat.count', { GroupingIdentifier: 'C', WFControlFlowMode: 2, UUID: 'E' }),
    ];
    const project = opened(file);
    expect(project.actions[0].params.count).toBe('{{Length}}');
    expect(plistEqual(compiledActions(project.actions), file)).toBe(true);
  });
});

describe('a malformed group stays kept actions', () => {
  const head = (group: string) =>
    apple('conditional', {
      WFCondition: 4,
      WFConditionalActionString: 'a',
      GroupingIdentifier: group,
      WFControlFlowMode: 0,
    });
  const middle = (group: string) =>
    apple('conditional', { GroupingIdentifier: group, WFControlFlowMode: 1 });
  const end = (group: string) =>
    apple('conditional', { GroupingIdentifier: group, WFControlFlowMode: 2 });
  const text = apple('comment', { WFCommentActionText: 'x' });
  it.each([
    ['no end', [head('A'), text], [KEPT_KIND, 'comment']],
    ['an end of no block', [text, end('A')], ['comment', KEPT_KIND]],
    [
      'two Otherwise',
      [head('A'), middle('A'), middle('A'), end('A')],
      [KEPT_KIND, KEPT_KIND, KEPT_KIND, KEPT_KIND],
    ],
    ['another group’s end', [head('A'), end('B')], [KEPT_KIND, KEPT_KIND]],
    [
      'crossing blocks: the inner one closes outside',
      [head('A'), head('B'), end('A'), end('B')],
      ['if', KEPT_KIND, 'end-if', KEPT_KIND],
    ],
    [
      'a middle in a repeat',
      [
        apple('repeat.count', { GroupingIdentifier: 'A', WFRepeatCount: 2, WFControlFlowMode: 0 }),
        apple('repeat.count', { GroupingIdentifier: 'A', WFControlFlowMode: 1 }),
        apple('repeat.count', { GroupingIdentifier: 'A', WFControlFlowMode: 2 }),
      ],
      [KEPT_KIND, KEPT_KIND, KEPT_KIND],
    ],
    [
      'a condition Flowkiln does not know (is between)',
      [
        apple('conditional', { WFCondition: 1003, GroupingIdentifier: 'A', WFControlFlowMode: 0 }),
        end('A'),
      ],
      [KEPT_KIND, KEPT_KIND],
    ],
    [
      'menu items that are not text',
      [
        apple('choosefrommenu', {
          WFMenuItems: [{ WFValue: 'x' }],
          GroupingIdentifier: 'A',
          WFControlFlowMode: 0,
        }),
        apple('choosefrommenu', { GroupingIdentifier: 'A', WFControlFlowMode: 2 }),
      ],
      [KEPT_KIND, KEPT_KIND],
    ],
  ])('%s', (_, file, kinds) => {
    const project = opened(file as PlistDict[]);
    expect(project.actions.map((action) => action.kind)).toEqual(kinds);
    expect(plistEqual(compiledActions(project.actions), file)).toBe(true);
  });
});

describe('a value with a character XML cannot carry', () => {
  it('keeps its block as kept actions instead of failing the whole file', () => {
    const file = [
      apple('choosefrommenu', {
        WFMenuPrompt: 'Pick\u0001',
        WFMenuItems: ['A'],
        GroupingIdentifier: 'A',
        WFControlFlowMode: 0,
      }),
      apple('choosefrommenu', {
        WFMenuItemTitle: 'A',
        GroupingIdentifier: 'A',
        WFControlFlowMode: 1,
      }),
      apple('choosefrommenu', { GroupingIdentifier: 'A', WFControlFlowMode: 2 }),
    ];
    expect(opened(file).actions.map((action) => action.kind)).toEqual([
      KEPT_KIND,
      KEPT_KIND,
      KEPT_KIND,
    ]);
  });
});

/** A random list of cards: blocks of every kind nested up to `depth`, with cards between. */
function randomCards(random: () => number, depth: number): ProjectAction[] {
  const cards: ProjectAction[] = [];
  const count = Math.floor(random() * 4);
  for (let i = 0; i < count; i += 1) {
    if (depth === 0 || random() < 0.4) {
      const shown = createAction('show-result');
      shown.params.text = random() < 0.5 ? 'Done' : 'At {{Repeat Index}}';
      cards.push(shown);
      continue;
    }
    const heads = ['if', 'repeat', 'repeat-each', 'menu'];
    const block = createBlock(heads[Math.floor(random() * heads.length)]);
    const head = block[0];
    if (head.kind === 'if') {
      const condition = ['is', 'is less than', 'has any value'][Math.floor(random() * 3)];
      const value = condition === 'has any value' ? '' : '7';
      head.params = { ...head.params, input: '{{X}}', condition, value };
    }
    if (head.kind === 'repeat-each') head.params = { ...head.params, list: '{{X}}' };
    // Cards go after each marker but the end.
    const filled: ProjectAction[] = [];
    block.forEach((member, at) => {
      filled.push(member);
      if (at < block.length - 1) filled.push(...randomCards(random, depth - 1));
    });
    cards.push(...filled);
  }
  return cards;
}

describe('random projects with random nesting', () => {
  it('are written, opened and written again unchanged, 10 levels deep, and saved whole', () => {
    const random = seededRandom(34);
    let deepest = 0;
    for (let run = 0; run < 60; run += 1) {
      const cards = randomCards(random, 10);
      const first = compiledActions(cards);
      const project = opened(first as PlistDict[]);
      expect(shapeOf(project.actions)).toEqual(shapeOf(cards));
      expect(plistEqual(compiledActions(project.actions), first)).toBe(true);
      // The project file carries every card and its grouping identifier (up to its limit).
      const kept = cards.slice(0, MAX_PROJECT_ACTIONS);
      expect(parseProject(serializeProject(createProject('Blocks', kept))).actions).toEqual(kept);
      const { places } = blockStructure(cards);
      deepest = Math.max(deepest, ...places.map((place) => place.level));
    }
    expect(deepest).toBeGreaterThanOrEqual(10);
  });
});

describe('the real files in ../shared/shortcut-samples', () => {
  const samples = '../shared/shortcut-samples';
  const files = readdirSync(samples).filter((name) => name.endsWith('.shortcut'));

  it('open every If, menu and loop they hold as an editable block', () => {
    let blocks = 0;
    for (const file of files) {
      let project;
      try {
        ({ project } = openImportedFile(new Uint8Array(readFileSync(join(samples, file))), file));
      } catch (error) {
        expect((error as Error).message).toBe(SIGNED_SHORTCUT);
        continue;
      }
      const keptMarkers = project.actions.filter(
        (action) => action.kind === KEPT_KIND && blockCardKind(action.apple!) !== undefined,
      );
      expect(keptMarkers, file).toEqual([]);
      blocks += project.actions.filter((action) => blockRole(action.kind)?.role === 'head').length;
    }
    // 18 If blocks, 4 menus, 4 Repeat with Each and 1 Repeat in all.
    expect(blocks).toBe(27);
  });
});
