// What a card shows of the blocks around it: its indent, the sentence that
// tells a screen reader which block it is in, and whether it has move and
// remove buttons (a block's Otherwise, cases and end move with its head).
import { blockRole, blockStructure, findActionDefinition, type ProjectAction } from '../../core';

export interface CardBlock {
  readonly level: number;
  /** "Inside Repeat, inside If." for a card in blocks; empty for a card in none. */
  readonly description: string;
  /** Plain cards and heads move and are removed; a block's other markers are not. */
  readonly movable: boolean;
  /** The card, or the block it heads, ends the list. */
  readonly endsList: boolean;
}

function nameOf(action: ProjectAction): string {
  return findActionDefinition(action.kind)?.name ?? action.kind;
}

/** Each card's place among the blocks, for one render of the list. */
export function cardBlocks(actions: readonly ProjectAction[]): CardBlock[] {
  const { places, ends } = blockStructure(actions);
  return places.map((place, index) => {
    const inside = place.within.map((head) => `inside ${nameOf(actions[head])}`).reverse();
    const role = place.head === undefined ? undefined : blockRole(actions[index].kind)?.role;
    const marker = role === 'middle' || role === 'end';
    const parts = marker
      ? [`part of the ${nameOf(actions[place.head!])} block`, ...inside]
      : inside;
    const description =
      parts.length === 0 ? '' : `${parts[0][0].toUpperCase()}${parts.join(', ').slice(1)}.`;
    return {
      level: place.level,
      description,
      movable: !marker,
      endsList: (ends.get(index) ?? index) === actions.length - 1,
    };
  });
}
