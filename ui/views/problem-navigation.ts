// F8 and Shift+F8: from the focus to the next or previous marked field.

/**
 * The marked element F8 (`1`) or Shift+F8 (`-1`) moves to. `marked` is in
 * document order. From a marked element: the next or previous one, round the
 * ends. From anywhere else: the first one after the focus (the last one before
 * it), round the ends; with no focus, the first (the last). Undefined when
 * nothing is marked.
 */
export function adjacentMarkedElement<T extends Element>(
  marked: readonly T[],
  focused: Element | null,
  direction: 1 | -1,
): T | undefined {
  const count = marked.length;
  if (count === 0) return undefined;
  const at = focused === null ? -1 : marked.indexOf(focused as T);
  if (at >= 0) return marked[(at + direction + count) % count];
  if (focused === null) return marked[direction === 1 ? 0 : count - 1];
  if (direction === 1) return marked.find((element) => follows(element, focused)) ?? marked[0];
  for (let i = count - 1; i >= 0; i -= 1) {
    if (follows(focused, marked[i])) return marked[i];
  }
  return marked[count - 1];
}

/** Whether `later` comes after `earlier` in document order (inside it counts as after). */
function follows(later: Element, earlier: Element): boolean {
  return (earlier.compareDocumentPosition(later) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
}
