// The blocks of a flat list of cards: which cards belong together (the same
// kind of block and the same `group`), how deep each card sits, and where a
// block ends. Cards of a block that does not close are plain cards here.
import { blockRole, GROUP_PARAM, type BlockShape } from '../catalogue/blocks';
import type { ProjectAction } from '../types';

export interface CardPlace {
  /** How many blocks hold the card; a block's own markers sit at the level of the block. */
  readonly level: number;
  /** The index of the head of the block the card marks (head, middle or end), if any. */
  readonly head?: number;
  /** The heads of the blocks that hold the card, outermost first. */
  readonly within: readonly number[];
}

interface Open {
  readonly head: number;
  readonly shape: BlockShape;
  readonly group: string;
  readonly members: number[];
}

/** Each card's place, and for each head that closes, the index of its end card. */
export function blockStructure(actions: readonly ProjectAction[]): {
  places: CardPlace[];
  ends: Map<number, number>;
} {
  // First pass: which heads close, by a stack of open blocks.
  const ends = new Map<number, number>();
  const members = new Map<number, number>();
  const stack: Open[] = [];
  actions.forEach((action, index) => {
    const found = blockRole(action.kind);
    if (found === undefined) return;
    const group = action.params[GROUP_PARAM] ?? '';
    if (found.role === 'head') {
      stack.push({ head: index, shape: found.shape, group, members: [] });
      return;
    }
    let at = stack.length - 1;
    while (at >= 0 && (stack[at].shape !== found.shape || stack[at].group !== group)) at -= 1;
    if (at < 0) return;
    const open = stack[at];
    // Blocks opened inside it that never closed are no blocks.
    stack.length = at + 1;
    if (found.role === 'middle') {
      open.members.push(index);
      return;
    }
    stack.pop();
    ends.set(open.head, index);
    for (const member of open.members) members.set(member, open.head);
    members.set(index, open.head);
  });
  // Second pass: levels from the blocks that close. The list of blocks around
  // a card changes only at a head or an end, so cards between share one.
  const places: CardPlace[] = [];
  let within: readonly number[] = [];
  actions.forEach((_, index) => {
    const head = members.get(index);
    if (head === undefined && ends.has(index)) {
      places.push({ level: within.length, head: index, within });
      within = [...within, index];
    } else if (head === undefined) {
      places.push({ level: within.length, within });
    } else if (ends.get(head) === index) {
      within = within.slice(0, -1);
      places.push({ level: within.length, head, within });
    } else {
      places.push({ level: within.length - 1, head, within: places[head].within });
    }
  });
  return { places, ends };
}

/** The cards that move and go together with the card at `index`: a closing block's head brings its whole block. */
export function unitAt(
  actions: readonly ProjectAction[],
  index: number,
  ends: ReadonlyMap<number, number> = blockStructure(actions).ends,
): { start: number; end: number } {
  return { start: index, end: ends.get(index) ?? index };
}

/**
 * The list with the unit at `index` moved one slot: it passes the one card
 * next to it, whatever that card is, so a card enters and leaves blocks one
 * marker at a time. Undefined at the list's ends.
 */
export function movedOneSlot(
  actions: readonly ProjectAction[],
  index: number,
  direction: -1 | 1,
): ProjectAction[] | undefined {
  const { start, end } = unitAt(actions, index);
  if (direction === -1 ? start === 0 : end === actions.length - 1) return undefined;
  const unit = actions.slice(start, end + 1);
  if (direction === -1) {
    return [...actions.slice(0, start - 1), ...unit, actions[start - 1], ...actions.slice(end + 1)];
  }
  return [...actions.slice(0, start), actions[end + 1], ...unit, ...actions.slice(end + 2)];
}

/**
 * The list with the unit at `index` put before the card now at `slot` (the
 * list's length for the end). Undefined when that changes nothing or would
 * put a block inside itself.
 */
export function movedTo(
  actions: readonly ProjectAction[],
  index: number,
  slot: number,
): ProjectAction[] | undefined {
  const { start, end } = unitAt(actions, index);
  if (slot >= start && slot <= end + 1) return undefined;
  const unit = actions.slice(start, end + 1);
  const rest = [...actions.slice(0, start), ...actions.slice(end + 1)];
  const at = slot > end ? slot - unit.length : slot;
  return [...rest.slice(0, at), ...unit, ...rest.slice(at)];
}

/**
 * The list without the card at `index`. Removing a block's head removes its
 * markers (middles and end) and keeps the cards inside, one level out.
 */
export function removedCard(actions: readonly ProjectAction[], index: number): ProjectAction[] {
  const { places, ends } = blockStructure(actions);
  if (!ends.has(index)) return actions.filter((_, at) => at !== index);
  return actions.filter((_, at) => places[at].head !== index);
}
