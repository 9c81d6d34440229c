// Blocks in the flat list of cards: levels, and the one-slot moves, drops and
// removals the editor makes, written as lists of card names.
import { describe, expect, it } from 'vitest';
import type { ProjectAction } from '../types';
import { blockStructure, movedOneSlot, movedTo, removedCard } from './structure';

const KINDS: Record<string, string> = {
  If: 'if',
  Else: 'otherwise',
  EndIf: 'end-if',
  Rep: 'repeat',
  EndRep: 'end-repeat',
  Menu: 'menu',
  Case: 'menu-case',
  EndMenu: 'end-menu',
};

/**
 * Cards from names: "If1", "Else1", "EndIf1" share group 1; any other name is
 * a plain card.
 */
function cards(names: string): ProjectAction[] {
  return names.split(' ').map((name): ProjectAction => {
    const match = /^([A-Za-z]+?)(\d+)$/.exec(name);
    const kind = match === null ? undefined : KINDS[match[1]];
    return kind === undefined
      ? { id: name, kind: 'comment', params: { text: name } }
      : { id: name, kind, params: { group: match![2] } };
  });
}

const names = (actions: readonly ProjectAction[] | undefined) =>
  actions?.map((action) => action.id).join(' ');

describe('levels', () => {
  it('indent each card one step per block around it; markers sit at their block’s level', () => {
    const { places } = blockStructure(cards('a If1 b Rep2 c EndRep2 Else1 d EndIf1 e'));
    expect(places.map((place) => place.level)).toEqual([0, 0, 1, 1, 2, 1, 0, 1, 0, 0]);
    expect(places[4].within).toEqual([1, 3]);
  });

  it('treat the cards of a block that never closes as plain cards', () => {
    const { places, ends } = blockStructure(cards('If1 a Rep2 b EndIf1 c'));
    expect(places.map((place) => place.level)).toEqual([0, 1, 1, 1, 0, 0]);
    expect([...ends]).toEqual([[0, 4]]);
  });
});

describe('one-slot moves', () => {
  it.each([
    [
      'a card up into a block’s Otherwise part',
      'If1 a Else1 b EndIf1 c',
      'c',
      -1,
      'If1 a Else1 b c EndIf1',
    ],
    ['again, into the If part', 'If1 a Else1 c EndIf1', 'c', -1, 'If1 a c Else1 EndIf1'],
    ['and out at the top', 'If1 c Else1 EndIf1', 'c', -1, 'c If1 Else1 EndIf1'],
    ['a card down into a block', 'c If1 Else1 EndIf1', 'c', 1, 'If1 c Else1 EndIf1'],
    ['a card down out of a block', 'If1 Else1 c EndIf1 d', 'c', 1, 'If1 Else1 EndIf1 c d'],
    [
      'a card between menu cases',
      'Menu1 Case1 a Case1 EndMenu1',
      'a',
      1,
      'Menu1 Case1 Case1 a EndMenu1',
    ],
    ['a block up past a card', 'a If1 b EndIf1', 'If1', -1, 'If1 b EndIf1 a'],
    ['a block down past a card', 'If1 b EndIf1 a', 'If1', 1, 'a If1 b EndIf1'],
    [
      'a block up into the block above it',
      'Rep2 a EndRep2 If1 EndIf1',
      'If1',
      -1,
      'Rep2 a If1 EndIf1 EndRep2',
    ],
    [
      'a block down into the block below it',
      'If1 EndIf1 Rep2 EndRep2',
      'If1',
      1,
      'Rep2 If1 EndIf1 EndRep2',
    ],
    [
      'a block out of the block around it',
      'Rep2 If1 EndIf1 EndRep2',
      'If1',
      1,
      'Rep2 EndRep2 If1 EndIf1',
    ],
  ])('%s', (_, before, id, direction, after) => {
    const actions = cards(before);
    const index = actions.findIndex((action) => action.id === id);
    expect(names(movedOneSlot(actions, index, direction as -1 | 1))).toBe(after);
  });

  it.each([
    ['the first card up', 'a b', 0, -1],
    ['the last card down', 'a b', 1, 1],
    ['a block ending the list down', 'a If1 EndIf1', 1, 1],
  ])('do nothing at the list’s ends: %s', (_, before, index, direction) => {
    expect(movedOneSlot(cards(before), index, direction as -1 | 1)).toBeUndefined();
  });
});

describe('drops', () => {
  it.each([
    ['a card into a block', 'a If1 Else1 EndIf1', 0, 3, 'If1 Else1 a EndIf1'],
    ['a card out to the end', 'If1 a EndIf1', 1, 3, 'If1 EndIf1 a'],
    ['a block to the top', 'a b If1 c EndIf1', 2, 0, 'If1 c EndIf1 a b'],
    ['a block into another', 'Rep2 EndRep2 If1 EndIf1', 2, 1, 'Rep2 If1 EndIf1 EndRep2'],
  ])('%s', (_, before, index, slot, after) => {
    expect(names(movedTo(cards(before), index, slot))).toBe(after);
  });

  it('never put a block inside itself, nor change anything by a drop in place', () => {
    const actions = cards('If1 a EndIf1 b');
    expect(movedTo(actions, 0, 2)).toBeUndefined();
    expect(movedTo(actions, 0, 3)).toBeUndefined();
    expect(movedTo(actions, 3, 3)).toBeUndefined();
  });
});

describe('removing', () => {
  it.each([
    ['a head keeps the cards inside, one level out', 'a If1 b Else1 c EndIf1 d', 1, 'a b c d'],
    ['a menu’s head removes every case marker', 'Menu1 Case1 x Case1 y EndMenu1', 0, 'x y'],
    ['an outer head keeps an inner block whole', 'Rep2 If1 a EndIf1 EndRep2', 0, 'If1 a EndIf1'],
    ['a plain card removes only it', 'If1 a EndIf1', 1, 'If1 EndIf1'],
  ])('%s', (_, before, index, after) => {
    expect(names(removedCard(cards(before), index))).toBe(after);
  });
});
