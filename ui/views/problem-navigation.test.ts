// @vitest-environment happy-dom
// F8 and Shift+F8 between the marked fields, in document order and round the ends.
import { describe, expect, it } from 'vitest';
import { adjacentMarkedElement } from './problem-navigation';

describe('adjacentMarkedElement', () => {
  document.body.innerHTML =
    '<input id="before"><input id="m1"><div><input id="between"></div><input id="m2"><input id="after">';
  const byId = (id: string) => document.getElementById(id)!;
  const marked = [byId('m1'), byId('m2')];

  it.each<[string, string | null, 1 | -1, string]>([
    ['no focus, F8: the first', null, 1, 'm1'],
    ['no focus, Shift+F8: the last', null, -1, 'm2'],
    ['a marked field, F8: the next', 'm1', 1, 'm2'],
    ['the last marked field, F8: round to the first', 'm2', 1, 'm1'],
    ['the first marked field, Shift+F8: round to the last', 'm1', -1, 'm2'],
    ['an unmarked field between, F8: the one after it', 'between', 1, 'm2'],
    ['an unmarked field between, Shift+F8: the one before it', 'between', -1, 'm1'],
    ['before every mark, Shift+F8: round to the last', 'before', -1, 'm2'],
    ['after every mark, F8: round to the first', 'after', 1, 'm1'],
    ['the page itself, F8: the first', 'body', 1, 'm1'],
  ])('from %s', (_, focused, direction, expected) => {
    const from = focused === null ? null : focused === 'body' ? document.body : byId(focused);
    expect(adjacentMarkedElement(marked, from, direction)?.id).toBe(expected);
  });

  it('finds nothing when nothing is marked', () => {
    expect(adjacentMarkedElement([], byId('m1'), 1)).toBeUndefined();
  });
});
